// What the page's tests and benchmark share: a static server for the built
// site on a loopback port, that can be stopped and started again on the same
// port, and Debian's chromium through playwright-core.
"use strict";
const http = require("node:http");
const fs = require("node:fs");
const path = require("node:path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".txt": "text/plain; charset=utf-8",
  ".bin": "application/octet-stream",
};

class SiteServer {
  constructor(root) {
    this.root = root;
    this.port = 0;
    this.server = null;
    this.requests = [];
  }
  start() {
    this.server = http.createServer((request, response) => {
      const url = new URL(request.url, "http://localhost");
      let file = path.normalize(path.join(this.root, decodeURIComponent(url.pathname)));
      if (!file.startsWith(this.root)) {
        response.writeHead(403).end();
        return;
      }
      if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
      fs.readFile(file, (error, data) => {
        this.requests.push(url.pathname);
        if (error) {
          response.writeHead(404).end("not found");
          return;
        }
        // No caching by the browser's HTTP cache: each visit is measured as a first one.
        response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
        response.end(data);
      });
    });
    return new Promise((resolve) =>
      this.server.listen(this.port, "127.0.0.1", () => {
        this.port = this.server.address().port;
        resolve(`http://127.0.0.1:${this.port}/`);
      }),
    );
  }
  stop() {
    return new Promise((resolve) => {
      this.server.closeAllConnections();
      this.server.close(() => resolve());
    });
  }
}

function chromiumPath() {
  return process.env.ZELVORA_CHROMIUM || "/usr/bin/chromium";
}

// playwright-core from tests/web/node_modules, and chromium; a reason when either is missing.
function loadDriver() {
  let playwright;
  try {
    playwright = require(path.join(__dirname, "node_modules", "playwright-core"));
  } catch (error) {
    return { missing: "the browser driver is not installed (scripts/setup.sh web)" };
  }
  if (!fs.existsSync(chromiumPath())) return { missing: `${chromiumPath()} is missing (scripts/setup.sh web)` };
  return { playwright };
}

async function launch(playwright) {
  return playwright.chromium.launch({
    executablePath: chromiumPath(),
    args: ["--no-sandbox", "--autoplay-policy=user-gesture-required", "--mute-audio"],
  });
}

// Real touch events through the browser's input pipeline, as a finger makes them.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  async centreOf(locator) {
    const box = await locator.boundingBox();
    if (!box) throw new Error("the element has no box on the screen");
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }
  points() {
    return [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
  }
  async press(id, point) {
    this.down.set(id, point);
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: this.points() });
  }
  // The fingers still down are sent again: the one left out is lifted.
  async lift(id) {
    this.down.delete(id);
    const type = this.down.size ? "touchMove" : "touchEnd";
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: this.points() });
  }
  async tap(locator) {
    await this.press(0, await this.centreOf(locator));
    await this.lift(0);
  }
}

module.exports = { SiteServer, loadDriver, launch, Fingers };
