// The device in a page: the WebAssembly core driven by the page's own clock,
// its face drawn from the project's pictures, input from pointers, keys and
// gamepads, sound through Web Audio, high scores and replays in the
// browser's storage.
"use strict";

// ---- The player's controls: the desktop's default keys, from the program's
// one table of actions (read from the module once it is loaded). A key is
// KeyboardEvent.key (lower case for letters). How an action, a controller
// button or a held face button reaches the device is the module's, as on
// the desktop: the page only says which action, button or face button.
const CONTROL_DEFAULTS = { keys: [], actions: {} };
const MODIFIER_SHIFT = 1;
const MODIFIER_CTRL = 2;
const MODIFIER_ALT = 4;
function readControlDefaults(table) {
  table
    .trim()
    .split("\n")
    .forEach((line, id) => {
      const [action, ...fields] = line.split("\t");
      CONTROL_DEFAULTS.actions[action] = id;
      for (const field of fields) {
        const [first, ...rest] = field.split(" ");
        if (first !== "pad") CONTROL_DEFAULTS.keys.push({ action, id, key: first, modifiers: +rest[0], anyOf: +rest[1] });
      }
    });
}
function heldModifiers(event) {
  // Cmd on a Mac keyboard stands for Ctrl, as the page's own shortcuts take it.
  return (event.shiftKey ? MODIFIER_SHIFT : 0) | (event.ctrlKey || event.metaKey ? MODIFIER_CTRL : 0) | (event.altKey ? MODIFIER_ALT : 0);
}
function keyMatches(k, key, held) {
  return k.key === key && (held & ~k.anyOf) === k.modifiers;
}

const WINDOW_FORM1 = 0;
const WINDOW_SPLASH = 1;
const WINDOW_ABOUT = 2;
const BUTTON_RIGHT = 1;
const CUES = ["START", "DANGER", "MISS", "BAR"];
const FACE_WIDTH = 559;
const FACE_HEIGHT = 440;
const LONG_PRESS_MS = 500;
// The face buttons laid over the picture, with the names a screen reader says.
const FACE_BUTTONS = [
  { control: "Puls_Time", label: "TIME" },
  { control: "Puls_GameA", label: "GAME A" },
  { control: "Puls_GameB", label: "GAME B" },
  { control: "Puls_ACL", label: "ACL" },
  { control: "Puls_Left", label: "Left" },
  { control: "Puls_Right", label: "Right" },
];
// A move in the open menu, as the module numbers them.
const MENU_UP = 0;
const MENU_DOWN = 1;
const MENU_CHOOSE = 2;
const MENU_CLOSE = 3;
const $ = (id) => document.getElementById(id);

// ---- Notices: each kind is told once.
const told = new Set();
function notice(kind, text) {
  if (told.has(kind)) return;
  told.add(kind);
  const box = $("notice");
  box.textContent = text;
  box.hidden = false;
  clearTimeout(notice.timer);
  notice.timer = setTimeout(() => (box.hidden = true), 8000);
}

// ---- Storage that may be missing, full or throwing: play goes on with one notice.
const memoryStore = new Map();
function storageGet(name) {
  try {
    const value = window.localStorage.getItem(name);
    if (value !== null) return value;
  } catch (error) {
    storageFailed(error);
  }
  return memoryStore.has(name) ? memoryStore.get(name) : null;
}
function storageSet(name, value) {
  memoryStore.set(name, value);
  try {
    window.localStorage.setItem(name, value);
    return true;
  } catch (error) {
    storageFailed(error);
    return false;
  }
}
function storageRemove(name) {
  memoryStore.delete(name);
  try {
    window.localStorage.removeItem(name);
  } catch (error) {
    storageFailed(error);
  }
}
function storageFailed(error) {
  notice("storage", `This browser does not keep the high scores and replays (${error && error.name ? error.name : error}); play goes on, and they last until the page closes.`);
}

// ---- Bundles: one request for many files.
async function fetchBundle(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  const data = await response.arrayBuffer();
  const view = new DataView(data);
  const headLength = view.getUint32(4, true);
  const index = JSON.parse(new TextDecoder().decode(new Uint8Array(data, 8, headLength)));
  const start = 8 + headLength;
  const parts = {};
  for (const [name, [offset, length]] of Object.entries(index)) parts[name] = data.slice(start + offset, start + offset + length);
  return parts;
}

// ---- Pictures: the density the screen needs (1x, 2x, 3x), rounding up.
const pictureScale = Math.min(3, Math.max(1, Math.ceil(window.devicePixelRatio || 1)));
const picturesUrl = `pictures@${pictureScale}x.bin`;
const pictures = { raw: {}, keyed: {}, ready: null };
pictures.ready = fetchBundle(picturesUrl).then(async (parts) => {
  const names = Object.keys(parts);
  const images = await Promise.all(
    names.map((name) => createImageBitmap(new Blob([parts[name]], { type: name.startsWith("Im_Base") || name.startsWith("Puls_") || name.startsWith("Im_P") || name.startsWith("Im_Foto") ? "image/jpeg" : "image/bmp" }))),
  );
  names.forEach((name, i) => (pictures.raw[name] = images[i]));
});

// A picture drawn transparently: two-colour pictures leave out white,
// full-colour ones the colour of their bottom-left pixel.
function keyedPicture(name, kind) {
  if (pictures.keyed[name]) return pictures.keyed[name];
  const image = pictures.raw[name];
  const canvas = document.createElement("canvas");
  canvas.width = image.width;
  canvas.height = image.height;
  const context = canvas.getContext("2d");
  context.drawImage(image, 0, 0);
  const data = context.getImageData(0, 0, canvas.width, canvas.height);
  const p = data.data;
  const corner = ((canvas.height - 1) * canvas.width) * 4;
  const key = kind === 2 ? [255, 255, 255] : [p[corner], p[corner + 1], p[corner + 2]];
  for (let i = 0; i < p.length; i += 4) if (p[i] === key[0] && p[i + 1] === key[1] && p[i + 2] === key[2]) p[i + 3] = 0;
  context.putImageData(data, 0, 0);
  pictures.keyed[name] = canvas;
  return canvas;
}

// ---- Sound: four cues per player, each decoded once, with the device's
// meaning of play (from where it stands, from the start when at the end; a
// sounding cue goes on), stop (the position stays) and rewind.
const sound = {
  context: null,
  gain: null,
  buffers: null,
  bytes: null,
  muted: storageGet("zelvora.muted") === "1",
  players: [[], []],
  started: 0,
};
fetchBundle("sounds.bin").then((parts) => (sound.bytes = parts)).catch(() => notice("sound", "The sounds cannot be loaded; play goes on without them."));

function unlockSound() {
  if (sound.context) {
    if (sound.context.state === "suspended") sound.context.resume();
    return;
  }
  const AudioContext = window.AudioContext || window.webkitAudioContext;
  if (!AudioContext) return;
  sound.context = new AudioContext();
  sound.gain = sound.context.createGain();
  sound.gain.gain.value = sound.muted ? 0 : 1;
  sound.gain.connect(sound.context.destination);
  sound.context.resume();
  decodeSounds();
}
async function decodeSounds() {
  if (!sound.bytes) {
    setTimeout(decodeSounds, 100);
    return;
  }
  const buffers = await Promise.all(CUES.map((cue) => sound.context.decodeAudioData(sound.bytes[cue].slice(0))));
  sound.buffers = buffers;
}
function cueState(player, cue) {
  const states = sound.players[player];
  if (!states[cue]) states[cue] = { position: 0, source: null, startedAt: 0, from: 0 };
  return states[cue];
}
function cuePosition(state, buffer) {
  if (!state.source) return state.position;
  return Math.min(buffer.duration, state.from + sound.context.currentTime - state.startedAt);
}
function soundCommand(player, cue, what) {
  const state = cueState(player, cue);
  const buffer = sound.buffers && sound.buffers[cue];
  if (!buffer) return;
  if (what === 0) {
    if (state.source) return;
    if (state.position >= buffer.duration) state.position = 0;
    const source = sound.context.createBufferSource();
    source.buffer = buffer;
    source.connect(sound.gain);
    source.onended = () => {
      if (state.source !== source) return;
      state.source = null;
      state.position = buffer.duration;
    };
    state.from = state.position;
    state.startedAt = sound.context.currentTime;
    state.source = source;
    source.start(0, state.position);
    sound.started += 1;
  } else {
    if (state.source) {
      const source = state.source;
      state.position = cuePosition(state, buffer);
      state.source = null;
      source.stop();
    }
    if (what === 2) state.position = 0;
  }
}
function setMuted(muted) {
  sound.muted = muted;
  if (sound.gain) sound.gain.gain.value = muted ? 0 : 1;
  storageSet("zelvora.muted", muted ? "1" : "0");
  renderMenu();
}

// ---- The module and its calls.
let Z = null; // the module's functions
let controls = []; // the control table, by id
let controlIds = {}; // control name -> id
let menuItems = [];
const looks = { pointer: 0, values: new Int32Array(86) };
let rectBuffer = 0;

const page = {
  sound: (player, cue, what) => soundCommand(player, cue, what),
  storeRead: (name) => storageGet("zelvora.store." + name),
  storeWrite: (name, text) => storageSet("zelvora.store." + name, text),
  screenSize: (height) => (height ? window.screen.height : window.screen.width),
  windowShown: (window, shown) => windowShown(window, shown),
  popupMenu: () => openMenu(),
  // How the player's actions reach the device and the page's parts of them.
  catchUp: () => driver.catchUp(),
  settle: () => driver.settle(),
  paused: () => driver.paused(),
  setPaused: (paused) => setUserPaused(paused),
  setMuted: (muted) => setMuted(muted),
  openMenu: () => openMenu(),
  menuOpen: () => !$("menu").hidden,
  menuMove: (move) => moveInMenu(move),
  shellOpen: (target) => shellOpen(target),
  errorBox: (text) => notice("error:" + text, text),
  replayFinished: (text, name, game, score, length, date) => keepReplay({ text, name, game, score, length, date }),
};

function loadModule() {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = "zelvora.js";
    script.onload = () => window.createZelvora({ page }).then(resolve, reject);
    script.onerror = reject;
    document.head.appendChild(script);
  });
}

const moduleReady = loadModule().then((module) => {
  const c = (name, result, args) => module.cwrap(name, result, args);
  Z = {
    module,
    create: c("zw_create", null, []),
    advance: c("zw_advance", "number", ["number"]),
    nextDue: c("zw_next_due", "number", []),
    now: c("zw_now", "number", []),
    play: c("zw_play", null, []),
    mouseDown: c("zw_mouse_down", null, ["number", "number", "number"]),
    mouseUp: c("zw_mouse_up", null, ["number", "number", "number"]),
    actionDown: c("zw_action_down", null, ["number", "number"]),
    actionUp: c("zw_action_up", null, ["number"]),
    faceDown: c("zw_face_down", null, ["number", "number", "number"]),
    faceUp: c("zw_face_up", null, ["number"]),
    padButton: c("zw_pad_button", "number", ["number"]),
    padDown: c("zw_pad_down", null, ["number"]),
    padUp: c("zw_pad_up", null, ["number"]),
    deviceKeyDown: c("zw_device_key_down", null, ["number"]),
    deviceKeyUp: c("zw_device_key_up", null, ["number"]),
    releaseHeld: c("zw_release_held", null, []),
    setPaused: c("zw_set_paused", null, ["number"]),
    setMuted: c("zw_set_muted", null, ["number"]),
    menu: c("zw_menu", null, ["number"]),
    link: c("zw_link", null, ["number"]),
    closeAbout: c("zw_close_about", null, []),
    settled: c("zw_settled", null, []),
    close: c("zw_close", null, []),
    inGame: c("zw_in_game", "number", []),
    windowShownQuery: c("zw_window_shown", "number", ["number"]),
    heliPos: c("zw_heli_pos", "number", []),
    buttonHeld: c("zw_button_held", "number", []),
    score: c("zw_score", "number", []),
    chances: c("zw_chances", "number", []),
    hiscore: c("zw_hiscore", "number", ["number"]),
    changed: c("zw_changed", "number", ["number", "number"]),
    looks: c("zw_looks", null, ["number"]),
    controls: c("zw_controls", "string", []),
    menuItems: c("zw_menu_items", "string", []),
    actions: c("zw_actions", "string", []),
    verify: c("zw_verify", "string", ["string", "string"]),
    kept: c("zw_kept", "string", ["string"]),
    watchOpen: c("zw_watch_open", "string", ["string"]),
    watchClose: c("zw_watch_close", null, []),
    watchRunTo: c("zw_watch_run_to", null, ["number"]),
    watchNow: c("zw_watch_now", "number", []),
    watchLength: c("zw_watch_length", "number", []),
    watchFinished: c("zw_watch_finished", "number", []),
    watchChanged: c("zw_watch_changed", "number", ["number", "number"]),
    watchLooks: c("zw_watch_looks", null, ["number"]),
    benchGameBHour: c("zw_bench_game_b_hour", "number", []),
  };
  looks.pointer = module._malloc(86 * 4);
  rectBuffer = module._malloc(4 * 4 * 128);
  controls = Z.controls()
    .trim()
    .split("\n")
    .map((line, id) => {
      const [name, left, top, width, height, shownAtLoad, transparent, picture, copyOf] = line.split(" ");
      return { id, name, left: +left, top: +top, width: +width, height: +height, transparent: transparent === "1", picture: +picture, copyOf: +copyOf };
    });
  controls.forEach((c) => (controlIds[c.name] = c.id));
  readControlDefaults(Z.actions());
  menuItems = Z.menuItems()
    .trim()
    .split("\n")
    .map((line) => {
      const [id, caption, shortcut, enabled] = line.split("\t");
      return { id: +id, caption, shortcut, enabled: enabled === "1" };
    });
  buildFace();
  renderMenu();
  driver.start();
  return Z;
});
moduleReady.catch((error) => notice("module", `The device cannot start in this browser: ${error}`));

// ---- Time: the device is woken when its next tick is due, and an input
// first brings it up to its own time.
const driver = {
  origin: 0,
  pausedMs: 0,
  pausedSince: null,
  timer: 0,
  armedFor: -1,
  wakes: 0,
  userPaused: false,
  now() {
    const real = this.pausedSince !== null ? this.pausedSince : performance.now();
    return Math.floor(real - this.origin - this.pausedMs);
  },
  start() {
    this.origin = performance.now();
    this.pausedMs = 0;
    this.pausedSince = document.hidden ? this.origin : null;
    Z.create();
    // The mute is the page's, kept in its storage; the device's input starts with it.
    Z.setMuted(sound.muted ? 1 : 0);
    this.settle();
  },
  paused() {
    return this.pausedSince !== null;
  },
  catchUp() {
    Z.advance(this.now());
  },
  deliver(event) {
    if (!Z) return;
    this.catchUp();
    event();
    Z.settled();
    this.settle();
  },
  wake() {
    this.timer = 0;
    this.wakes += 1;
    if (this.paused()) return;
    Z.advance(Math.max(this.now(), this.armedFor));
    this.settle();
  },
  settle() {
    if (!watch.active) repaint(Z.changed, Z.looks);
    clearTimeout(this.timer);
    this.timer = 0;
    const due = Z.nextDue();
    if (this.paused() || due < 0) {
      this.armedFor = -1;
      return;
    }
    this.armedFor = due;
    this.timer = setTimeout(() => this.wake(), Math.max(0, due - this.now()));
  },
  setPaused(paused) {
    if (paused === this.paused() || !Z) return;
    if (paused) {
      this.catchUp();
      this.pausedSince = performance.now();
      this.settle();
    } else {
      this.pausedMs += performance.now() - this.pausedSince;
      this.pausedSince = null;
      this.catchUp();
      this.settle();
    }
  },
};

// The device stands still for the player's pause, a hidden tab or a replay
// watched. The player's pause comes from the module's input, which has let
// the held buttons go on the device already; the others let them go first.
function updatePaused() {
  const shouldPause = document.hidden || driver.userPaused || watch.active;
  driver.setPaused(shouldPause);
  $("paused").hidden = !(driver.userPaused && !watch.active);
}
function setUserPaused(paused) {
  driver.userPaused = paused;
  updatePaused();
  renderMenu();
}
document.addEventListener("visibilitychange", () => {
  if (document.hidden && !driver.paused()) releaseHeld();
  updatePaused();
  if (document.hidden && sound.context) sound.context.suspend();
  else if (sound.context) sound.context.resume();
});
window.addEventListener("pagehide", () => Z && Z.close());

// ---- The face.
const canvas = $("face");
const context2d = canvas.getContext("2d");
const faceButtons = {};

function buildFace() {
  canvas.width = FACE_WIDTH * pictureScale;
  canvas.height = FACE_HEIGHT * pictureScale;
  const device = $("device");
  for (const entry of FACE_BUTTONS) {
    const c = controls[controlIds[entry.control]];
    const button = document.createElement("button");
    button.type = "button";
    button.className = "control";
    button.setAttribute("aria-label", entry.label);
    button.dataset.control = entry.control;
    // Small buttons get a larger place to touch; the press still lands on the control.
    const pad = Math.max(0, Math.ceil((32 - Math.min(c.width, c.height)) / 2));
    Object.assign(button.style, { left: `${c.left - pad}px`, top: `${c.top - pad}px`, width: `${c.width + 2 * pad}px`, height: `${c.height + 2 * pad}px` });
    device.appendChild(button);
    faceButtons[entry.control] = { button, control: c, entry, holders: new Set() };
    attachPointer(button, faceButtons[entry.control]);
  }
  layout();
}

function layout() {
  const width = window.innerWidth;
  const height = window.innerHeight;
  const scale = Math.min(width / FACE_WIDTH, height / FACE_HEIGHT);
  const device = $("device");
  device.style.transform = `translate(${(width - FACE_WIDTH * scale) / 2}px, ${(height - FACE_HEIGHT * scale) / 2}px) scale(${scale})`;
}
window.addEventListener("resize", layout);

// Repaints the rectangles the device reports changed: the base, then every
// shown control over them in stacking order.
let fullRepaintWanted = true;
function repaint(changedCall, looksCall) {
  if (!Z) return;
  const count = changedCall(rectBuffer, 128);
  const heap = Z.module.HEAP32;
  const rects = [];
  for (let i = 0; i < count; i++) {
    const at = rectBuffer / 4 + 4 * i;
    rects.push([heap[at], heap[at + 1], heap[at + 2], heap[at + 3]]);
  }
  if (!pictures.raw.Im_Base) {
    fullRepaintWanted = true;
    return;
  }
  if (fullRepaintWanted) {
    fullRepaintWanted = false;
    rects.length = 0;
    rects.push([0, 0, FACE_WIDTH, FACE_HEIGHT]);
  }
  if (rects.length === 0) return;
  looksCall(looks.pointer);
  const values = Z.module.HEAP32.subarray(looks.pointer / 4, looks.pointer / 4 + 86);
  const k = pictureScale;
  for (const [left, top, width, height] of rects) {
    context2d.save();
    context2d.beginPath();
    context2d.rect(left * k, top * k, width * k, height * k);
    context2d.clip();
    for (const c of controls) {
      const look = values[c.id];
      if (!look) continue;
      if (c.left >= left + width || c.top >= top + height || c.left + c.width <= left || c.top + c.height <= top) continue;
      const source = controls[look - 1];
      const image = pictures.raw[source.name];
      if (!image) continue;
      const drawn = c.transparent && source.picture !== 1 ? keyedPicture(source.name, source.picture) : image;
      context2d.drawImage(drawn, c.left * k, c.top * k);
    }
    context2d.restore();
  }
  performance.mark && (window.__zelvoraFrames = (window.__zelvoraFrames || 0) + 1);
}
pictures.ready.then(() => {
  drawShellPicture($("box"), "Im_Piccina");
  drawShellPicture($("banner"), "Im_Foto");
  if (Z) {
    fullRepaintWanted = true;
    if (watch.active) repaint(Z.watchChanged, Z.watchLooks);
    else repaint(Z.changed, Z.looks);
  }
}).catch((error) => notice("pictures", `The pictures cannot be loaded (${error.message}).`));
function drawShellPicture(target, name) {
  const image = pictures.raw[name];
  if (!image) return;
  target.width = image.width;
  target.height = image.height;
  target.getContext("2d").drawImage(image, 0, 0);
}

// ---- The device's windows.
// The main window starts off the screen, behind the splash, until PLAY
// places it: the face shows only once the splash has gone.
const windows = [false, false, false];
function windowShown(window, shown) {
  windows[window] = shown;
  if (window === WINDOW_ABOUT) {
    $("about").hidden = !shown;
    if (shown) $("about").querySelector(".close").focus();
    return;
  }
  if (watch.active) return;
  showWindows();
  if (window === WINDOW_SPLASH && shown) $("play").focus();
}
function showWindows() {
  $("splash").hidden = !windows[WINDOW_SPLASH];
  const faceShown = windows[WINDOW_FORM1] && !windows[WINDOW_SPLASH];
  if (faceShown && $("stage").hidden) fullRepaintWanted = true;
  $("stage").hidden = !faceShown;
}
function shellOpen(target) {
  if (/readme/i.test(target)) openReadme();
  else if (/^(https?:|mailto:)/.test(target)) window.open(target, "_blank", "noopener");
}
async function openReadme() {
  $("readme").hidden = false;
  $("readme").querySelector(".close").focus();
  try {
    const response = await fetch("readme.txt");
    $("readmetext").textContent = await response.text();
  } catch (error) {
    $("readmetext").textContent = `The read-me cannot be loaded (${error.message}).`;
  }
}
for (const panel of ["about", "readme", "replays"]) {
  $(panel).querySelector(".close").addEventListener("click", () => closePanel(panel));
}
function closePanel(panel) {
  if (panel === "about") driver.deliver(() => Z.closeAbout());
  else $(panel).hidden = true;
}

// PLAY: before the module is there, the press waits for it.
let playWanted = false;
$("play").addEventListener("click", () => {
  unlockSound();
  if (!Z) {
    playWanted = true;
    moduleReady.then(() => playWanted && driver.deliver(() => Z.play()));
    return;
  }
  driver.deliver(() => Z.play());
});
$("http").addEventListener("click", (event) => {
  event.preventDefault();
  driver.deliver(() => Z.link(1));
});
$("email").addEventListener("click", (event) => {
  event.preventDefault();
  driver.deliver(() => Z.link(0));
});

// ---- Pointers on the face's buttons: one finger per button. Every finger
// on a button, and Enter or Space on it while it has the focus, hold it as
// one: the module's input presses it when the first takes it (at that
// finger's point) and releases it when the last lets go, counting a key or
// controller button that holds its action too, so that nothing presses it
// twice or leaves it pressed. The arrows are the device's keys there, as on
// the desktop.
const ACTIVATION = "activation"; // the holder that Enter or Space is
function pointInControl(event, c) {
  const rect = $("face").getBoundingClientRect();
  const scale = rect.width / FACE_WIDTH;
  const x = Math.round((event.clientX - rect.left) / scale) - c.left;
  const y = Math.round((event.clientY - rect.top) / scale) - c.top;
  return [Math.min(c.width - 1, Math.max(0, x)), Math.min(c.height - 1, Math.max(0, y))];
}
function holdButton(state, holder, event) {
  if (state.holders.has(holder)) return;
  state.holders.add(holder);
  if (state.holders.size > 1) return;
  const c = state.control;
  const [x, y] = event ? pointInControl(event, c) : [c.width >> 1, c.height >> 1];
  Z.faceDown(c.id, x, y);
}
function letGoButton(state, holder) {
  if (!state.holders.delete(holder) || state.holders.size) return;
  if (Z && !watch.active) Z.faceUp(state.control.id);
}
function attachPointer(button, state) {
  button.addEventListener("pointerdown", (event) => {
    if (event.button !== 0 || inputBlocked()) return;
    event.preventDefault();
    unlockSound();
    button.setPointerCapture(event.pointerId);
    holdButton(state, event.pointerId, event);
  });
  const up = (event) => letGoButton(state, event.pointerId);
  button.addEventListener("pointerup", up);
  button.addEventListener("pointercancel", up);
  button.addEventListener("contextmenu", (event) => event.preventDefault());
  // Enter or Space on a focused button press it while held, as a pointer does.
  const activation = (event) => event.key === "Enter" || event.key === " ";
  button.addEventListener("keydown", (event) => {
    if (!activation(event)) return;
    event.preventDefault();
    event.stopPropagation();
    if (event.repeat || inputBlocked()) return;
    holdButton(state, ACTIVATION);
  });
  button.addEventListener("keyup", (event) => {
    if (!activation(event)) return;
    event.preventDefault();
    event.stopPropagation();
    letGoButton(state, ACTIVATION);
  });
  button.addEventListener("blur", () => letGoButton(state, ACTIVATION));
}

// The rest of the face: a right click, or a long press, opens the menu.
let menuAt = null;
let longPress = null;
function faceCoordinates(event) {
  const rect = $("face").getBoundingClientRect();
  const scale = rect.width / FACE_WIDTH;
  return [Math.round((event.clientX - rect.left) / scale), Math.round((event.clientY - rect.top) / scale)];
}
$("stage").addEventListener("contextmenu", (event) => {
  event.preventDefault();
  if (inputBlocked()) return;
  menuAt = [event.clientX, event.clientY];
  const [x, y] = faceCoordinates(event);
  driver.deliver(() => Z.mouseDown(x, y, BUTTON_RIGHT));
  driver.deliver(() => Z.mouseUp(x, y, BUTTON_RIGHT));
});
$("stage").addEventListener("pointerdown", (event) => {
  unlockSound();
  if (event.target.classList.contains("control") || event.button !== 0 || inputBlocked()) return;
  if (!$("menu").hidden) closeMenu();
  const start = [event.clientX, event.clientY];
  clearTimeout(longPress);
  longPress = setTimeout(() => {
    longPress = null;
    menuAt = start;
    openMenu();
  }, LONG_PRESS_MS);
});
for (const type of ["pointerup", "pointercancel", "pointermove"]) {
  $("stage").addEventListener(type, (event) => {
    if (type === "pointermove" && event.pointerType === "mouse") return;
    if (type === "pointermove" && event.movementX === 0 && event.movementY === 0) return;
    clearTimeout(longPress);
    longPress = null;
  });
}

// ---- The menu: the device's items, then the page's own.
function renderMenu() {
  const menu = $("menu");
  menu.textContent = "";
  for (const item of menuItems) {
    if (item.caption === "-") {
      menu.appendChild(document.createElement("hr"));
      continue;
    }
    addMenuButton(item.caption.replace("&", ""), item.shortcut, !item.enabled, () => driver.deliver(() => Z.menu(item.id)));
  }
  if (!menuItems.length) return;
  menu.appendChild(document.createElement("hr"));
  addMenuButton("Replays...", "", false, openReplays);
  addMenuButton(sound.muted ? "Sound on" : "Sound off", "M", false, () => Z.setMuted(sound.muted ? 0 : 1));
  addMenuButton(driver.userPaused ? "Resume" : "Pause", "P", false, () => Z.setPaused(driver.userPaused ? 0 : 1));
}
function addMenuButton(caption, shortcut, disabled, run) {
  const button = document.createElement("button");
  button.type = "button";
  button.setAttribute("role", "menuitem");
  button.disabled = disabled;
  button.setAttribute("aria-label", caption);
  const text = document.createElement("span");
  text.textContent = caption;
  const key = document.createElement("span");
  key.textContent = shortcut;
  button.append(text, key);
  button.addEventListener("click", () => {
    closeMenu();
    run();
  });
  $("menu").appendChild(button);
}
function openMenu() {
  if (watch.active) return;
  renderMenu();
  const menu = $("menu");
  menu.hidden = false;
  const [x, y] = menuAt || [window.innerWidth / 2 - 100, window.innerHeight / 3];
  menuAt = null;
  menu.style.left = `${Math.max(0, Math.min(x, window.innerWidth - menu.offsetWidth))}px`;
  menu.style.top = `${Math.max(0, Math.min(y, window.innerHeight - menu.offsetHeight))}px`;
  const first = menu.querySelector("button:not(:disabled)");
  if (first) first.focus();
}
function closeMenu() {
  $("menu").hidden = true;
}
// A move in the open menu: by the arrow keys and Esc, or a controller's buttons.
function moveInMenu(move) {
  const items = [...$("menu").querySelectorAll("button:not(:disabled)")];
  const at = items.indexOf(document.activeElement);
  if (move === MENU_UP || move === MENU_DOWN) {
    if (items.length) items[(at + (move === MENU_DOWN ? 1 : items.length - 1)) % items.length].focus();
  } else if (move === MENU_CHOOSE) {
    if (at >= 0) items[at].click();
  } else {
    closeMenu();
  }
}
$("menu").addEventListener("keydown", (event) => {
  const move = { ArrowUp: MENU_UP, ArrowDown: MENU_DOWN, Escape: MENU_CLOSE }[event.key];
  if (move !== undefined) {
    event.preventDefault();
    moveInMenu(move);
  }
  event.stopPropagation();
});
document.addEventListener("pointerdown", (event) => {
  if (!$("menu").hidden && !$("menu").contains(event.target)) closeMenu();
});

// ---- Keys and gamepads: actions from the one table above, reaching the
// device through the module's input.
const keyActions = new Map(); // KeyboardEvent.code -> the action it began
function actionForKey(event) {
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  const found = CONTROL_DEFAULTS.keys.find((k) => keyMatches(k, key, heldModifiers(event)));
  return found ? found.id : null;
}
function inputBlocked() {
  return watch.active || driver.paused() || !Z;
}
// Everything held goes up on the device (unless it stands still), and the
// page forgets its own holds: keys, fingers and focused buttons.
function releaseHeld() {
  if (Z) Z.releaseHeld();
  keyActions.clear();
  for (const state of Object.values(faceButtons)) state.holders.clear();
}

document.addEventListener("keydown", (event) => {
  if (!$("about").hidden && event.key === "Escape") {
    event.preventDefault();
    closePanel("about");
    return;
  }
  for (const panel of ["readme", "replays"]) {
    if (!$(panel).hidden && event.key === "Escape") {
      event.preventDefault();
      closePanel(panel);
      return;
    }
  }
  if (watch.active) {
    watchKey(event);
    return;
  }
  if (event.target instanceof HTMLInputElement) return;
  unlockSound();
  if (!$("splash").hidden) {
    if ((event.key === "Enter" || event.key === " ") && document.activeElement !== $("play") && !event.repeat) {
      event.preventDefault();
      $("play").click();
    }
    if (actionForKey(event) === CONTROL_DEFAULTS.actions.pause && !event.repeat) $("play").click();
    return;
  }
  if (!Z || $("stage").hidden) return;
  const started = keyActions.get(event.code);
  if (started !== undefined) {
    event.preventDefault();
    Z.actionDown(started, 1);
    return;
  }
  const action = actionForKey(event);
  if (action !== null) {
    event.preventDefault();
    if (event.repeat) return; // a repeat of a key held since before this page had focus
    keyActions.set(event.code, action);
    Z.actionDown(action, 0);
    return;
  }
  // Other keys reach the device itself: the menu's shortcuts F1 to F4 and Esc among them.
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  if (/^F[1-4]$/.test(event.key) || event.key === "Escape") event.preventDefault();
  if (!event.repeat && event.keyCode) Z.deviceKeyDown(event.keyCode);
});
document.addEventListener("keyup", (event) => {
  const action = keyActions.get(event.code);
  if (action !== undefined) {
    keyActions.delete(event.code);
    Z.actionUp(action);
    return;
  }
  if (!$("stage").hidden && !watch.active && event.keyCode && Z) Z.deviceKeyUp(event.keyCode);
});
window.addEventListener("blur", () => releaseHeld());

// Gamepads: polled only while one is connected. Their buttons, in the
// browser's standard layout, are the module's controller buttons by place.
const padState = { down: new Set(), polling: false };
window.addEventListener("gamepadconnected", () => {
  if (!padState.polling) {
    padState.polling = true;
    requestAnimationFrame(pollPads);
  }
});
function pollPads() {
  const pads = navigator.getGamepads ? [...navigator.getGamepads()].filter(Boolean) : [];
  const now = new Set();
  for (const pad of pads) pad.buttons.forEach((b, i) => b.pressed && now.add(i));
  // A button gone with its gamepad is let go.
  for (const button of [...padState.down]) if (!now.has(button)) padButton(button, false);
  for (const button of now) if (!padState.down.has(button)) padButton(button, true);
  padState.down = now;
  if (!pads.length) {
    padState.polling = false;
    return;
  }
  requestAnimationFrame(pollPads);
}
function padButton(index, down) {
  if (!Z) return;
  const button = Z.padButton(index);
  if (button < 0) return;
  if (down) {
    unlockSound();
    Z.padDown(button);
  } else {
    Z.padUp(button);
  }
}

// ---- Replays: kept in the browser with the desktop's bounds.
const REPLAY_INDEX = "zelvora.replays";
function replayIndex() {
  try {
    return JSON.parse(storageGet(REPLAY_INDEX) || "[]");
  } catch {
    return [];
  }
}
function keepReplay(replay) {
  const index = replayIndex();
  let name = replay.name;
  for (let n = 2; index.some((r) => r.name === name); n++) name = replay.name.replace(/\.scenario$/, `-${n}.scenario`);
  const entry = { name, game: replay.game, score: replay.score, length: replay.length, date: replay.date.replace("T", " ").replace("Z", "") };
  const saved = storageSet("zelvora.replay." + name, replay.text);
  index.push(entry);
  const flags = Z.kept(index.map((r) => `${r.name} ${r.game} ${r.score} ${r.date}`).join("\n"));
  const kept = index.filter((r, i) => {
    if (flags[i] === "1") return true;
    storageRemove("zelvora.replay." + r.name);
    return false;
  });
  if (saved) storageSet(REPLAY_INDEX, JSON.stringify(kept));
  else memoryStore.set(REPLAY_INDEX, JSON.stringify(kept));
  if (!$("replays").hidden) renderReplays();
}
function formatLength(ms) {
  const s = Math.round(ms / 1000);
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}
function renderReplays() {
  const list = $("replaylist");
  list.textContent = "";
  const index = replayIndex().slice().reverse();
  $("noreplays").hidden = index.length > 0;
  for (const r of index) {
    const row = document.createElement("tr");
    for (const text of [r.date, r.game, r.score, formatLength(r.length)]) {
      const cell = document.createElement("td");
      cell.textContent = text;
      row.appendChild(cell);
    }
    const actions = document.createElement("td");
    const text = () => storageGet("zelvora.replay." + r.name);
    actions.append(
      smallButton("Watch", `Watch ${r.name}`, () => watchReplay(text(), r.name)),
      smallButton("Download", `Download ${r.name}`, () => download(r.name, text())),
      smallButton("Delete", `Delete ${r.name}`, () => {
        storageRemove("zelvora.replay." + r.name);
        storageSet(REPLAY_INDEX, JSON.stringify(replayIndex().filter((x) => x.name !== r.name)));
        renderReplays();
      }),
    );
    row.appendChild(actions);
    list.appendChild(row);
  }
}
function smallButton(caption, label, run) {
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = caption;
  button.setAttribute("aria-label", label);
  button.addEventListener("click", run);
  return button;
}
function download(name, text) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}
function openReplays() {
  $("replaymessage").textContent = "";
  renderReplays();
  $("replays").hidden = false;
  $("replays").querySelector(".close").focus();
}
// A file from elsewhere is verified by the runner before it is played.
async function openReplayFile(file) {
  const message = $("replaymessage");
  if (file.size > 64 * 1024 * 1024) {
    message.textContent = `${file.name} is refused: it is larger than 64 MiB.`;
    return;
  }
  const text = await file.text();
  message.textContent = `Verifying ${file.name}...`;
  await new Promise((resolve) => setTimeout(resolve, 0));
  const failure = Z.verify(file.name, text);
  if (failure) {
    message.textContent = `${file.name} is refused: ${failure}`;
    return;
  }
  message.textContent = `${file.name} verified.`;
  watchReplay(text, file.name);
}
$("openfile").addEventListener("change", (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (file) openReplayFile(file);
});
const drop = $("replays");
drop.addEventListener("dragover", (event) => {
  event.preventDefault();
  $("drop").classList.add("over");
});
drop.addEventListener("dragleave", () => $("drop").classList.remove("over"));
drop.addEventListener("drop", (event) => {
  event.preventDefault();
  $("drop").classList.remove("over");
  const file = event.dataTransfer.files[0];
  if (file) openReplayFile(file);
});

// Watching: the replay's own device on the face, in its own time, 1x to 8x.
const watch = { active: false, paused: false, speed: 1, time: 0, last: 0, timer: 0, name: "" };
function watchReplay(text, name) {
  if (text === null) return;
  const error = Z.watchOpen(text);
  if (error) {
    $("replaymessage").textContent = `${name} cannot be played: ${error}`;
    return;
  }
  $("replays").hidden = true;
  // What is held goes up on the played device before it stands still.
  releaseHeld();
  watch.active = true;
  watch.paused = false;
  watch.name = name;
  watch.time = 0;
  watch.last = performance.now();
  updatePaused();
  $("stage").hidden = false;
  $("splash").hidden = true;
  $("watchbar").hidden = false;
  setSpeed(1);
  fullRepaintWanted = true;
  watchStep();
}
function watchStep() {
  clearTimeout(watch.timer);
  if (!watch.active) return;
  const now = performance.now();
  if (!watch.paused) watch.time += (now - watch.last) * watch.speed;
  watch.last = now;
  Z.watchRunTo(Math.min(watch.time, Z.watchLength()));
  repaint(Z.watchChanged, Z.watchLooks);
  const finished = Z.watchFinished();
  $("watchtime").textContent = `${watch.name} ${formatLength(Math.min(watch.time, Z.watchLength()))} / ${formatLength(Z.watchLength())}${finished ? " (ended)" : ""}`;
  if (!finished && !watch.paused) watch.timer = setTimeout(watchStep, 25);
}
function setSpeed(speed) {
  watch.speed = speed;
  for (const b of $("watchbar").querySelectorAll("[data-speed]")) b.setAttribute("aria-pressed", String(+b.dataset.speed === speed));
}
function stopWatching() {
  clearTimeout(watch.timer);
  watch.active = false;
  Z.watchClose();
  for (const states of sound.players[1]) if (states && states.source) states.source.stop();
  sound.players[1] = [];
  $("watchbar").hidden = true;
  showWindows();
  fullRepaintWanted = true;
  updatePaused();
  driver.settle();
}
function toggleWatchPause() {
  watch.paused = !watch.paused;
  watch.last = performance.now();
  $("watchpause").textContent = watch.paused ? "Resume" : "Pause";
  watchStep();
}
function watchKey(event) {
  if (event.repeat) return;
  if (event.key === " ") toggleWatchPause();
  else if (event.key === "+" || event.key === "=") setSpeed(Math.min(8, watch.speed * 2));
  else if (event.key === "-") setSpeed(Math.max(1, watch.speed / 2));
  else if (event.key === "Escape") stopWatching();
  else return;
  event.preventDefault();
}
$("watchpause").addEventListener("click", toggleWatchPause);
$("watchstop").addEventListener("click", stopWatching);
for (const b of $("watchbar").querySelectorAll("[data-speed]")) b.addEventListener("click", () => setSpeed(+b.dataset.speed));

// Exit returns to the splash: the device quits, and a fresh one starts.
page.quit = () =>
  setTimeout(() => {
    closeMenu();
    releaseHeld();
    Z.close();
    driver.userPaused = false;
    $("paused").hidden = true;
    $("about").hidden = true;
    driver.start();
  }, 0);

// ---- Offline: the service worker keeps the files; the pictures of this density too.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker
    .register("sw.js")
    .then(() => navigator.serviceWorker.ready)
    .then((registration) => registration.active && registration.active.postMessage({ keep: picturesUrl }))
    .catch(() => {});
}

// For tests and the benchmark: a read-only look at the device.
window.zelvora = {
  ready: () => moduleReady.then(() => pictures.ready),
  state: () => ({
    heliPos: Z.heliPos(),
    buttonHeld: !!Z.buttonHeld(),
    score: Z.score(),
    chances: Z.chances(),
    hiscoreA: Z.hiscore(65),
    hiscoreB: Z.hiscore(66),
    splash: !$("splash").hidden,
    face: !$("stage").hidden,
    inGame: !!Z.inGame(),
    paused: driver.paused(),
    deviceTime: Z.now(),
    wakes: driver.wakes,
    cuesStarted: sound.started,
    muted: sound.muted,
    soundState: sound.context ? sound.context.state : "none",
    soundReady: !!sound.buffers,
    watching: watch.active,
    watchFinished: watch.active && !!Z.watchFinished(),
    replays: replayIndex().length,
  }),
  benchGameBHour: () => Z.benchGameBHour(),
};
