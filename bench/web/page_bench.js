// The page's figures, in headless chromium on a loopback server:
//   node bench/web/page_bench.js [SITE]     (default build-web/site; scripts/web.sh --build-only first)
// - what the first visit transfers, each file compressed with gzip -9, at 1x, 2x and 3x
// - navigation to PLAY on the screen (first paint) and to the device ready, median of 10,
//   with the HTTP cache and the service worker off
// - simulated time per CPU time: hours of Game B flown by the benchmarks' pilot, in the page's WebAssembly
// - key press to the frame that shows it (the animation frame after its handler), p99 of 200 presses
// - callbacks a second while the page shows the clock, over 10 s
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { SiteServer, loadDriver, launch } = require("../../tests/web/support");

const root = path.resolve(__dirname, "..", "..");
const site = path.resolve(process.argv[2] || path.join(root, "build-web", "site"));
const driver = loadDriver();
if (driver.missing) {
  console.log(`cannot run: ${driver.missing}`);
  process.exit(1);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.ceil((p / 100) * values.length) - 1)];

(async () => {
  const server = new SiteServer(site);
  const base = await server.start();
  const browser = await launch(driver.playwright);
  const rows = [];

  // Transfer: every file a first visit fetches, the worker's own fetches included.
  for (const scale of [1, 2, 3]) {
    server.requests = [];
    const context = await browser.newContext({ deviceScaleFactor: scale, viewport: { width: 800, height: 640 } });
    const page = await context.newPage();
    await page.goto(base);
    await page.evaluate(() => window.zelvora.ready());
    // Until the worker has kept the page's files and its pictures.
    for (let kept = 0; kept < 9; ) {
      await page.waitForTimeout(100);
      kept = await page.evaluate(async () => {
        const names = await caches.keys();
        return names.length ? (await (await caches.open(names[0])).keys()).length : 0;
      });
    }
    const files = [...new Set(server.requests.map((p) => (p === "/" ? "/index.html" : p)))];
    let total = 0;
    for (const file of files) total += zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 }).length;
    rows.push([`first-visit transfer at ${scale}x, gzip -9 (${files.length} files)`, `${(total / 1024).toFixed(1)} KB`, scale === 1 ? "<= 250 KB" : ""]);
    await context.close();
  }

  // Navigation to PLAY: cache and worker off.
  const paints = [];
  const readies = [];
  for (let i = 0; i < 10; i++) {
    const context = await browser.newContext({ serviceWorkers: "block", viewport: { width: 800, height: 640 } });
    const page = await context.newPage();
    await page.goto(base);
    await page.evaluate(() => window.zelvora.ready());
    const [paint, ready] = await page.evaluate(() => {
      const fcp = performance.getEntriesByName("first-contentful-paint")[0];
      return [fcp ? fcp.startTime : NaN, performance.now()];
    });
    paints.push(paint);
    readies.push(ready);
    await context.close();
  }
  rows.push(["navigation to PLAY on the screen (first paint), median of 10", `${median(paints).toFixed(0)} ms (best ${Math.min(...paints).toFixed(0)})`, "<= 200 ms"]);
  rows.push(["navigation to the device ready (module and pictures), median of 10", `${median(readies).toFixed(0)} ms`, ""]);

  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(base);
  await page.evaluate(() => window.zelvora.ready());

  // Hours of Game B, each from a fresh start, for two seconds: the first
  // while the browser still compiles the hot code in the background, the
  // second once it has.
  for (const phase of ["first second", "second second"]) {
    const { hours, elapsed } = await page.evaluate(() => {
      const t0 = performance.now();
      let played = 0;
      do {
        window.zelvora.benchGameBHour();
        played++;
      } while (performance.now() - t0 < 1000);
      return { hours: played, elapsed: performance.now() - t0 };
    });
    rows.push([`simulated time per CPU time, hours of Game B (${phase})`, `${((hours * 3600 * 1000) / elapsed / 1e6).toFixed(2)} M x (${hours} h in ${elapsed.toFixed(0)} ms)`, ">= 0.5 M x"]);
  }

  // Idle: the clock after PLAY's test.
  await page.keyboard.press("Enter");
  await page.waitForTimeout(2500);
  const wakes0 = (await page.evaluate(() => window.zelvora.state())).wakes;
  await page.waitForTimeout(10000);
  const wakes1 = (await page.evaluate(() => window.zelvora.state())).wakes;
  rows.push(["callbacks a second while the page shows the clock", `${((wakes1 - wakes0) / 10).toFixed(1)}`, "<= 3"]);

  // Input to frame: each key press to the animation frame after its handler.
  await page.keyboard.press("b");
  await page.waitForFunction(() => window.zelvora.state().inGame);
  await page.evaluate(() => {
    window.__latencies = [];
    document.addEventListener("keydown", (event) => {
      const at = event.timeStamp;
      requestAnimationFrame((frame) => window.__latencies.push(Math.max(frame, performance.now()) - at));
    }, true);
  });
  for (let i = 0; i < 200; i++) {
    await page.keyboard.press(i % 2 ? "ArrowRight" : "ArrowLeft");
    await page.waitForTimeout(20);
  }
  const latencies = await page.evaluate(() => window.__latencies);
  rows.push(["key press to the frame that shows it, p99 of 200", `${percentile(latencies, 99).toFixed(1)} ms (median ${median(latencies).toFixed(1)})`, "<= one frame (16.7 ms)"]);

  await browser.close();
  await server.stop();
  const width = Math.max(...rows.map((r) => r[0].length));
  console.log("page figures (headless chromium, loopback server)");
  for (const [what, value, goal] of rows) console.log(`  ${what.padEnd(width)}  ${value.padStart(22)}  ${goal}`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
