// The WebAssembly runner in node against the native runner: every scenario
// file of the project, one at a time and all at once, and files that fail
// or cannot be read, must give the same output and exit status.
//   node runner_matches_native.js NATIVE_RUNNER WASM_RUNNER_JS SCENARIO_DIR FIXTURE_DIR
"use strict";
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");

const [nativeRunner, wasmRunner, scenarioDir, fixtureDir] = process.argv.slice(2).map((p) => path.resolve(p));
if (!fs.existsSync(wasmRunner)) {
  if (spawnSync("sh", ["-c", "command -v emcc"]).status !== 0) {
    console.log("SKIP: emscripten is not installed, so the WebAssembly runner cannot be built (scripts/setup.sh web)");
    process.exit(77);
  }
  console.log(`${wasmRunner} is missing: build it with scripts/web.sh --build-only`);
  process.exit(1);
}

function scenarioFiles(dir) {
  return fs
    .readdirSync(dir, { withFileTypes: true })
    .flatMap((entry) => {
      const full = path.join(dir, entry.name);
      return entry.isDirectory() ? scenarioFiles(full) : entry.name.endsWith(".scenario") ? [full] : [];
    })
    .sort();
}

function run(command, args) {
  const result = spawnSync(command, args, { encoding: "utf8", cwd: path.dirname(scenarioDir), maxBuffer: 64 << 20 });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

const files = scenarioFiles(scenarioDir).map((file) => path.relative(path.dirname(scenarioDir), file));
const cases = files.map((file) => ({ name: file, args: [file] }));
cases.push({ name: "every file at once", args: files });
cases.push({ name: "a failing check, an error, a folder, a missing file", args: scenarioFiles(fixtureDir).concat([scenarioDir, "no-such.scenario"]) });
cases.push({ name: "no argument", args: [] });
cases.push({ name: "--help", args: ["--help"] });

let passed = 0;
let failed = 0;
for (const c of cases) {
  const native = run(nativeRunner, c.args);
  const wasm = run("node", [wasmRunner, ...c.args]);
  const same = native.status === wasm.status && native.stdout === wasm.stdout && native.stderr === wasm.stderr;
  if (same) {
    passed++;
  } else {
    failed++;
    console.log(`DIFFERS: ${c.name}`);
    console.log(`  native (status ${native.status}):\n${native.stdout}${native.stderr}`);
    console.log(`  wasm (status ${wasm.status}):\n${wasm.stdout}${wasm.stderr}`);
  }
}
if (files.length === 0) {
  failed++;
  console.log(`no scenario file found in ${scenarioDir}`);
}
console.log(`${files.length} scenario files compared`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
