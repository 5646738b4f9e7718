// The page in headless chromium, played with real touch and key events at a
// phone's size and a desktop's size.
//   node --test page_test.js   (ZELVORA_SITE, ZELVORA_NATIVE_RUNNER, ZELVORA_OUT set by ctest)
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { SiteServer, loadDriver, launch, Fingers } = require("./support");

const site = process.env.ZELVORA_SITE;
const nativeRunner = process.env.ZELVORA_NATIVE_RUNNER;
const out = process.env.ZELVORA_OUT || fs.mkdtempSync(path.join(os.tmpdir(), "zelvora-web-"));
const fixtures = path.join(__dirname, "fixtures");
const driver = loadDriver();
if (driver.missing) {
  console.log(`SKIP: ${driver.missing}`);
  process.exit(77);
}
if (!site || !fs.existsSync(path.join(site, "index.html"))) {
  console.log(`the site is not built (${site}): run scripts/web.sh --build-only`);
  process.exit(1);
}

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };
const WAIT = { timeout: 15000 };
let server;
let browser;
let base;

before(async () => {
  server = new SiteServer(path.resolve(site));
  base = await server.start();
  browser = await launch(driver.playwright);
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

async function open(options, setUp) {
  const context = await browser.newContext({ ...options, acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  // ZELVORA_DEBUG=1: the page's console and its pointer events on standard output.
  if (process.env.ZELVORA_DEBUG) {
    page.on("console", (message) => console.log("console:", message.text()));
    await page.addInitScript(() => {
      for (const type of ["pointerdown", "pointerup", "pointercancel", "click"])
        document.addEventListener(type, (e) => console.log(type, e.target.id || e.target.getAttribute("aria-label"), e.pointerType), true);
    });
  }
  if (setUp) await setUp(context, page);
  await page.goto(base);
  await page.getByRole("button", { name: "PLAY" }).waitFor(WAIT);
  await page.evaluate(() => window.zelvora.ready());
  return { context, page, errors };
}
const state = (page) => page.evaluate(() => window.zelvora.state());
const until = (page, predicate, arg) => page.waitForFunction(predicate, arg, WAIT);
// The same for a condition the page answers asynchronously.
async function poll(page, predicate) {
  const end = Date.now() + WAIT.timeout;
  while (!(await page.evaluate(predicate))) {
    if (Date.now() > end) throw new Error("timed out waiting for the page");
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

test("phone: PLAY, GAME B and the arrows by touch, two fingers on two buttons, the menu by a long press, Exit", async () => {
  const { context, page, errors } = await open(PHONE);
  const fingers = new Fingers(await context.newCDPSession(page));
  await page.screenshot({ path: path.join(out, "phone-splash.png") });
  await fingers.tap(page.getByRole("button", { name: "PLAY" }));
  await until(page, () => window.zelvora.state().face && !window.zelvora.state().splash);
  // PLAY's test of every segment lasts two seconds; then the clock shows.
  await page.waitForTimeout(2300);
  await page.screenshot({ path: path.join(out, "phone-clock.png") });
  await fingers.tap(page.getByRole("button", { name: "GAME B" }));
  await until(page, () => window.zelvora.state().inGame);
  const start = (await state(page)).heliPos;
  await fingers.tap(page.getByRole("button", { name: "Left" }));
  await until(page, (p) => window.zelvora.state().heliPos === p - 1, start);
  // Two fingers, each pressing and lifting its own button: Left held moves
  // once; Right pressed meanwhile does not (the arrows' latch); once both
  // are up, Right moves again.
  await fingers.press(1, await fingers.centreOf(page.getByRole("button", { name: "Left" })));
  await until(page, (p) => window.zelvora.state().heliPos === p - 2, start);
  await fingers.press(2, await fingers.centreOf(page.getByRole("button", { name: "Right" })));
  await fingers.lift(1);
  await fingers.lift(2);
  assert.equal((await state(page)).heliPos, start - 2);
  await fingers.tap(page.getByRole("button", { name: "Right" }));
  await until(page, (p) => window.zelvora.state().heliPos === p - 1, start);
  await page.screenshot({ path: path.join(out, "phone-game.png") });
  // A long press on the face opens the menu; Exit returns to the splash.
  const face = await fingers.centreOf(page.locator("#face"));
  await fingers.press(0, { x: face.x, y: face.y - 60 });
  await page.getByRole("menuitem", { name: "Exit" }).waitFor(WAIT);
  await fingers.lift(0);
  await fingers.tap(page.getByRole("menuitem", { name: "Exit" }));
  await until(page, () => window.zelvora.state().splash && !window.zelvora.state().inGame);
  assert.deepEqual(errors, []);
  await context.close();
});

test("desktop: a game by keys, a held key moves once, a cue sounds, the menu and its panels", async () => {
  const { context, page, errors } = await open(DESKTOP);
  await page.keyboard.press("Enter");
  await until(page, () => window.zelvora.state().face);
  await page.waitForTimeout(2300);
  await page.keyboard.press("b");
  await until(page, () => window.zelvora.state().inGame && window.zelvora.state().cuesStarted > 0);
  assert.equal((await state(page)).soundState, "running");
  const start = (await state(page)).heliPos;
  // Held: the first press and its repeats.
  await page.keyboard.down("ArrowLeft");
  for (let i = 0; i < 5; i++) await page.keyboard.down("ArrowLeft");
  await page.keyboard.up("ArrowLeft");
  await until(page, (p) => window.zelvora.state().heliPos === p - 1, start);
  await page.keyboard.press("ArrowRight");
  await until(page, (p) => window.zelvora.state().heliPos === p, start);
  assert.equal((await state(page)).heliPos, start, "a held key moved the helicopter more than once");
  await page.screenshot({ path: path.join(out, "desktop-game.png") });
  // Right-click: the menu, About, and Esc closes it; F2 shows the read-me.
  await page.locator("#face").click({ button: "right", position: { x: 280, y: 30 } });
  await page.getByRole("menuitem", { name: "About..." }).click();
  await page.getByRole("dialog", { name: "About" }).waitFor(WAIT);
  await page.keyboard.press("Escape");
  await page.getByRole("dialog", { name: "About" }).waitFor({ state: "hidden", ...WAIT });
  await page.keyboard.press("F2");
  await until(page, () => /Game A/i.test(document.getElementById("readmetext").textContent));
  await page.keyboard.press("Escape");
  // Pause, and a hidden tab, stand the device still; it resumes where it stood.
  await page.keyboard.press("p");
  await until(page, () => window.zelvora.state().paused);
  await page.keyboard.press("p");
  await until(page, () => !window.zelvora.state().paused);
  const setHidden = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  await setHidden(true);
  const stood = await state(page);
  assert.equal(stood.paused, true);
  await page.waitForTimeout(700); // real time passing, which the device must not see
  assert.equal((await state(page)).deviceTime, stood.deviceTime);
  await setHidden(false);
  const resumed = await state(page);
  assert.equal(resumed.paused, false);
  assert.ok(resumed.deviceTime - stood.deviceTime < 100, `the device skipped ${resumed.deviceTime - stood.deviceTime} ms`);
  assert.equal(resumed.inGame, stood.inGame);
  assert.deepEqual(errors, []);
  await context.close();
});

test("desktop: the pause by key or menu stands the game still, lets a held button go once, and resumes where it stood", async () => {
  const { context, page, errors } = await open(DESKTOP, async (ctx, p) => {
    await p.clock.install({ time: new Date("2026-12-17T10:00:00Z") });
  });
  await stopTime(page);
  await page.keyboard.press("Enter");
  await clock(page, 2300);
  await page.keyboard.press("b");
  await clock(page, 100);
  const playing = await state(page);
  assert.ok(playing.inGame && !playing.buttonHeld);
  // P pauses: the device's time stands, an arrow does nothing, the notice shows.
  await page.keyboard.press("p");
  const stood = await state(page);
  assert.equal(stood.paused, true);
  assert.equal(await page.locator("#paused").isVisible(), true);
  await clock(page, 5000);
  await page.keyboard.press("ArrowLeft");
  await clock(page, 100);
  const still = await state(page);
  assert.deepEqual([still.deviceTime, still.heliPos, still.chances, still.score], [stood.deviceTime, stood.heliPos, stood.chances, stood.score]);
  // P resumes: the time goes on from where it stood, the game with it.
  await page.keyboard.press("p");
  assert.equal((await state(page)).paused, false);
  await clock(page, 1000);
  await page.keyboard.press("ArrowLeft"); // brings the device up to the page's time
  const resumed = await state(page);
  const went = resumed.deviceTime - stood.deviceTime;
  assert.equal(went, 1000, "the device's time after the resume");
  assert.equal(resumed.inGame, true);
  assert.equal(resumed.heliPos, stood.heliPos - 1, "an arrow after the resume does not move");
  // A held GAME B goes up at the pause, once: its key let go while paused
  // releases nothing more, and after the resume a new press works.
  await page.keyboard.down("b");
  assert.equal((await state(page)).buttonHeld, true);
  await page.keyboard.press("p");
  assert.equal((await state(page)).buttonHeld, false, "the pause left GAME B pressed");
  await page.keyboard.up("b");
  await page.keyboard.press("p");
  await clock(page, 100);
  assert.equal((await state(page)).buttonHeld, false);
  await page.keyboard.down("b");
  assert.equal((await state(page)).buttonHeld, true);
  await page.keyboard.up("b");
  assert.equal((await state(page)).buttonHeld, false);
  // The menu's Pause is the same pause: P resumes it.
  await page.locator("#face").click({ button: "right", position: { x: 280, y: 30 } });
  await page.getByRole("menuitem", { name: "Pause" }).click();
  assert.equal((await state(page)).paused, true);
  await page.keyboard.press("p");
  assert.equal((await state(page)).paused, false);
  assert.deepEqual(errors, []);
  await context.close();
});

test("phone: a finger and a key holding the same face button press it once and release it once", async () => {
  const { context, page, errors } = await open(PHONE, async (ctx, p) => {
    await p.clock.install({ time: new Date("2026-12-17T10:00:00Z") });
  });
  // The game started by the first hold must not reach its first man (and his cue) meanwhile.
  await stopTime(page);
  const fingers = new Fingers(await context.newCDPSession(page));
  await fingers.tap(page.getByRole("button", { name: "PLAY" }));
  await clock(page, 2300);
  // Each press of GAME A starts a game with its START cue: a second press would sound it again.
  for (let i = 0; i < 100 && !(await state(page)).soundReady; i++) await clock(page, 100);
  assert.equal((await state(page)).soundReady, true, "the cues were not decoded");
  const gameA = await fingers.centreOf(page.getByRole("button", { name: "GAME A" }));
  const orders = [
    { what: "finger first, finger lifted first", steps: ["finger", "key", "lift", "keyup"] },
    { what: "key first, key let go first", steps: ["key", "finger", "keyup", "lift"] },
  ];
  for (const { what, steps } of orders) {
    const cues = (await state(page)).cuesStarted;
    const held = [];
    for (const step of steps) {
      if (step === "finger") await fingers.press(1, gameA);
      else if (step === "lift") await fingers.lift(1);
      else if (step === "key") await page.keyboard.down("a");
      else await page.keyboard.up("a");
      const now = await state(page);
      held.push(now.buttonHeld);
      assert.equal(now.inGame, true, `${what}: no game after ${step}`);
      assert.equal(now.cuesStarted, cues + 1, `${what}: GAME A pressed ${now.cuesStarted - cues} times after ${step}`);
    }
    assert.deepEqual(held, [true, true, true, false], `${what}: GAME A held after each step`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

// A controller as the browser reports one in its standard layout; the test
// sets its buttons and the page polls them as it polls a real one.
async function withGamepad(ctx, p) {
  await p.clock.install({ time: new Date("2026-12-17T10:00:00Z") });
  await ctx.addInitScript(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    const pad = { id: "test pad", index: 0, connected: true, mapping: "standard", buttons, axes: [0, 0, 0, 0] };
    let connected = false;
    navigator.getGamepads = () => (connected ? [pad] : []);
    window.testPad = {
      set: (index, down) => Object.assign(buttons[index], { pressed: down, touched: down, value: down ? 1 : 0 }),
      connect: (on) => {
        connected = on;
        if (on) window.dispatchEvent(new Event("gamepadconnected"));
      },
    };
  });
}

test("desktop: a controller's buttons work the actions, chords and the open menu, and one unplugged lets go", async () => {
  const { context, page, errors } = await open(DESKTOP, withGamepad);
  await stopTime(page);
  // Each change is seen at the page's next poll, on its next frame.
  const pad = async (index, down) => {
    await page.evaluate(([i, d]) => window.testPad.set(i, d), [index, down]);
    await clock(page, 50);
  };
  const tap = async (index) => {
    await pad(index, true);
    await pad(index, false);
  };
  const [SOUTH, EAST, BACK, START, L, R, UP, LEFT] = [0, 1, 8, 9, 4, 5, 12, 14];
  await page.evaluate(() => window.testPad.connect(true));
  await tap(START); // PLAY
  assert.equal((await state(page)).face, true);
  await clock(page, 2300);
  await pad(SOUTH, true);
  assert.deepEqual([(await state(page)).inGame, (await state(page)).buttonHeld], [true, true]);
  await pad(SOUTH, false);
  assert.equal((await state(page)).buttonHeld, false);
  const start = (await state(page)).heliPos;
  await tap(LEFT);
  assert.equal((await state(page)).heliPos, start - 1);
  await tap(START);
  assert.equal((await state(page)).paused, true);
  await tap(START);
  assert.equal((await state(page)).paused, false);
  // Back opens the menu; there the D-pad moves, South chooses: up from the first item is the last, Pause.
  await tap(BACK);
  assert.equal(await page.locator("#menu").isVisible(), true);
  await tap(UP);
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")), "Pause");
  await tap(SOUTH);
  assert.equal(await page.locator("#menu").isVisible(), false);
  assert.deepEqual([(await state(page)).paused, (await state(page)).inGame], [true, true], "South in the menu chose GAME A");
  await tap(START);
  assert.equal((await state(page)).paused, false);
  await tap(BACK);
  await tap(EAST);
  assert.equal(await page.locator("#menu").isVisible(), false, "East did not close the menu");
  // Both shoulders together are ACL, which clears the game; one alone is nothing.
  await pad(L, true);
  assert.equal((await state(page)).inGame, true);
  await pad(R, true);
  assert.equal((await state(page)).inGame, false);
  await pad(R, false);
  await pad(L, false);
  // A button held while its controller goes is let go.
  await pad(SOUTH, true);
  assert.equal((await state(page)).buttonHeld, true);
  await page.evaluate(() => window.testPad.connect(false));
  await clock(page, 50);
  assert.equal((await state(page)).buttonHeld, false, "GAME A stayed pressed after its controller went");
  assert.deepEqual(errors, []);
  await context.close();
});

// Plays Game A on the page's clock, set by hand: a blind catch (one step
// left, one right) after each spawn, until a rescue scores. Whether a blind
// catch works depends on the draws, which depend on the moment the game
// begins, so a game lost without a rescue is followed by another.
async function playUntilScore(page, clock) {
  await page.keyboard.press("Enter");
  await clock.runFor(2300);
  for (let game = 0; game < 12 && (await state(page)).score === 0; game++) {
    await page.keyboard.press("a");
    for (let round = 0; round < 60 && (await state(page)).score === 0 && (await state(page)).inGame; round++) {
      await clock.runFor(2250);
      await page.keyboard.press("ArrowLeft");
      await clock.runFor(960);
      await page.keyboard.press("ArrowRight");
      await clock.runFor(540);
    }
  }
}

test("a high score and the mute are kept across a reload; the game's replay, downloaded, passes the native runner", async () => {
  const { context, page, errors } = await open(DESKTOP, async (ctx, p) => {
    await p.clock.install({ time: new Date("2026-12-17T10:00:00Z") });
  });
  await playUntilScore(page, page.clock);
  const scored = await state(page);
  assert.ok(scored.score > 0, "no rescue scored");
  assert.equal(scored.hiscoreA, scored.score);
  // TIME ends the game: its replay is kept.
  await page.keyboard.press("t");
  await clock(page, 200);
  await until(page, (before) => window.zelvora.state().replays === before + 1, scored.replays);
  await page.keyboard.press("m");
  assert.equal((await state(page)).muted, true);
  await page.reload();
  await page.evaluate(() => window.zelvora.ready());
  assert.equal((await state(page)).hiscoreA, scored.score);
  assert.equal((await state(page)).muted, true, "the sound's mute was not kept");
  await page.keyboard.press("Enter");
  await clock(page, 2300);
  await page.locator("#face").click({ button: "right", position: { x: 280, y: 30 } });
  await page.getByRole("menuitem", { name: "Replays..." }).click();
  const downloading = page.waitForEvent("download");
  await page.getByRole("button", { name: /^Download / }).first().click();
  const download = await downloading;
  const file = path.join(out, download.suggestedFilename());
  await download.saveAs(file);
  assert.match(download.suggestedFilename(), /^2026-12-17_10-\d\d-\d\d_A_\d+\.scenario$/);
  if (nativeRunner) {
    const verdict = spawnSync(nativeRunner, [file], { encoding: "utf8" });
    assert.equal(verdict.status, 0, verdict.stdout + verdict.stderr);
    assert.match(verdict.stdout, /1 passed, 0 failed/);
  }
  assert.deepEqual(errors, []);
  await context.close();
});
async function clock(page, ms) {
  await page.clock.runFor(ms);
}
// From here on the page's time moves only by clock(): no real time passes
// for it between steps. The page, installed at 10:00, is still on its splash
// and jumps to the minute after.
async function stopTime(page) {
  await page.clock.pauseAt(new Date("2026-12-17T10:01:00Z"));
}

test("a desktop replay is opened, verified and played to its end; an edited one is refused naming the check", async () => {
  const { context, page, errors } = await open(DESKTOP);
  await page.keyboard.press("Enter");
  await until(page, () => window.zelvora.state().face);
  await page.locator("#face").click({ button: "right", position: { x: 280, y: 30 } });
  await page.getByRole("menuitem", { name: "Replays..." }).click();
  const replay = path.join(fixtures, "desktop-game.scenario");
  const edited = fs.readFileSync(replay, "utf8").replace(/expect Score (\d+)\s*$/m, (line, n) => `expect Score ${+n + 10}\n`);
  await page.locator("#openfile").setInputFiles({ name: "edited.scenario", mimeType: "text/plain", buffer: Buffer.from(edited) });
  await until(page, () => /refused: edited\.scenario:\d+: expected Score/.test(document.getElementById("replaymessage").textContent));
  assert.equal((await state(page)).watching, false);
  await page.locator("#openfile").setInputFiles(replay);
  await until(page, () => window.zelvora.state().watching);
  await page.getByRole("button", { name: "8x" }).click();
  await page.waitForFunction(() => window.zelvora.state().watchFinished, null, { timeout: 60000 });
  await page.screenshot({ path: path.join(out, "desktop-replay.png") });
  await page.getByRole("button", { name: "Stop" }).click();
  await until(page, () => !window.zelvora.state().watching && window.zelvora.state().face);
  assert.deepEqual(errors, []);
  await context.close();
});

test("after one visit the page starts again with the server stopped", async () => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(base);
  await page.evaluate(() => window.zelvora.ready());
  // The worker controls the page and has taken its files, and the pictures of this density.
  await poll(page, async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    if (!names.length) return false;
    const cache = await caches.open(names[0]);
    return !!(await cache.match("zelvora.wasm")) && !!(await cache.match("pictures@3x.bin"));
  });
  await server.stop();
  try {
    await page.reload();
    await page.getByRole("button", { name: "PLAY" }).waitFor(WAIT);
    await page.evaluate(() => window.zelvora.ready());
    await new Fingers(await context.newCDPSession(page)).tap(page.getByRole("button", { name: "PLAY" }));
    await until(page, () => window.zelvora.state().face);
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(out, "phone-offline.png") });
  } finally {
    await server.start();
  }
  await context.close();
});

test("storage that throws: one notice, and play goes on", async () => {
  const { context, page, errors } = await open(DESKTOP, async (ctx) => {
    await ctx.addInitScript(() => {
      const refuse = () => {
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      };
      Storage.prototype.setItem = refuse;
      Storage.prototype.getItem = refuse;
    });
  });
  await until(page, () => /does not keep the high scores/.test(document.getElementById("notice").textContent));
  assert.match(await page.locator("#notice").textContent(), /QuotaExceededError/);
  await page.keyboard.press("Enter");
  await until(page, () => window.zelvora.state().face);
  await page.waitForTimeout(2300);
  await page.keyboard.press("b");
  await until(page, () => window.zelvora.state().inGame);
  // TIME ends the game; its replay cannot be stored, but stays for this visit.
  await page.keyboard.press("t");
  await until(page, () => !window.zelvora.state().inGame && window.zelvora.state().replays === 1);
  await page.keyboard.press("a");
  await until(page, () => window.zelvora.state().inGame);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a new build replaces the kept one at the next visit, and the old files go", async () => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "zelvora-site-"));
  fs.cpSync(site, copy, { recursive: true });
  const own = new SiteServer(copy);
  const url = await own.start();
  const context = await browser.newContext(DESKTOP);
  const page = await context.newPage();
  const cacheNames = () => page.evaluate(async () => (await caches.keys()).join(","));
  try {
    await page.goto(url);
    await page.evaluate(() => window.zelvora.ready());
    await poll(page, () => !!navigator.serviceWorker.controller);
    const first = await cacheNames();
    // The next build: another page and another worker version.
    const edit = (name, from, to) => fs.writeFileSync(path.join(copy, name), fs.readFileSync(path.join(copy, name), "utf8").replace(from, to));
    edit("index.html", "<title>Zelvora Simulator</title>", "<title>Zelvora Simulator (next)</title>");
    edit("sw.js", /const VERSION = "[^"]+"/, 'const VERSION = "next"');
    await page.reload();
    await poll(page, async () => (await caches.keys()).join(",") === "zelvora-next");
    await page.reload();
    await page.evaluate(() => window.zelvora.ready());
    assert.equal(await page.title(), "Zelvora Simulator (next)");
    assert.notEqual(first, "zelvora-next");
    assert.equal(await cacheNames(), "zelvora-next");
  } finally {
    await context.close();
    await own.stop();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});
