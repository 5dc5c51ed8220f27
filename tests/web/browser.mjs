// The browser build played in headless Chromium as a phone would, over the DevTools protocol
// (a pipe to the browser, no library): a phone in landscape, 915 x 412 CSS pixels, touch only.
//   node tests/web/browser.mjs BUILD_DIR OUT_DIR
// The page reaches the main menu with no console error; the consent form is answered by a
// touch; PLAY and the IO button are touched; the stick is held for 30 s of play, and the run
// report shows a running match with the player's fish moved and the sound runs; held upright the
// page asks to turn the phone and the match waits; a reload keeps the coins and the consent, and
// a second one the free spin's waiting result. Screenshots of the menu and the match go to OUT_DIR, and the figures to
// OUT_DIR/figures.json. Exits 1 on the first failure, saying what it was.
import {spawn} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const [buildDir, outDir] = process.argv.slice(2);
if (!buildDir || !outDir) {
  console.error("usage: browser.mjs BUILD_DIR OUT_DIR");
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});
const kPhone = {width: 915, height: 412, deviceScaleFactor: 2, mobile: true};

function fail(why) {
  console.error(`browser test: FAILED: ${why}`);
  if (consoleErrors.length) console.error(`console errors: ${consoleErrors.join(" | ")}`);
  cleanup();
  try { fs.rmSync(profileDir, {recursive: true, force: true}); } catch {}
  process.exit(1);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the page's files, served on loopback
const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
               ".data": "application/octet-stream"};
const requests = [];
let timeAsked = false;
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
  // The world-time service, on the page's own server (the test machine has no other).
  if (name.startsWith("/time/")) {
    const now = new Date().toISOString();  // 2024-03-05T09:08:09.123Z
    res.writeHead(200, {"Content-Type": "application/json"});
    res.end(JSON.stringify({datetime: now.slice(0, 19) + "." + now.slice(20, 23) + "000+00:00"}));
    timeAsked = true;
    return;
  }
  const file = path.resolve(buildDir, "." + (name === "/" ? "/index.html" : name));
  requests.push(name);
  if (!file.startsWith(path.resolve(buildDir)) || !fs.existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream",
                      "Cache-Control": "no-store"});
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const origin = `http://127.0.0.1:${server.address().port}`;
const pageUrl = `${origin}/?time-service=${encodeURIComponent(origin + "/time")}`;

// ---- the browser, its DevTools protocol on fds 3 (to it) and 4 (from it)
const chromium = process.env.CHROMIUM || "chromium";
const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), "deepfin-web-test-"));
const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--mute-audio",
              "--remote-debugging-pipe", `--user-data-dir=${profileDir}`, "about:blank"];
if (process.getuid?.() === 0) args.unshift("--no-sandbox");  // Chromium refuses root otherwise
const browser = spawn(chromium, args, {stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"]});
browser.on("error", (e) => fail(`cannot start ${chromium}: ${e.message}`));
let cleaned = false;
function cleanup() {
  if (cleaned) return;
  cleaned = true;
  server.close();
  // The profile folder goes once the browser has let go of it.
  browser.on("exit", () => {
    try { fs.rmSync(profileDir, {recursive: true, force: true}); } catch {}
  });
  try { browser.kill(); } catch {}
}

let nextId = 1;
const waiting = new Map();
const listeners = [];
let buffered = "";
browser.stdio[4].on("data", (chunk) => {
  buffered += chunk.toString("utf8");
  let end;
  while ((end = buffered.indexOf("\0")) >= 0) {
    const message = JSON.parse(buffered.slice(0, end));
    buffered = buffered.slice(end + 1);
    if (message.id && waiting.has(message.id)) {
      const {resolve, reject} = waiting.get(message.id);
      waiting.delete(message.id);
      message.error ? reject(new Error(JSON.stringify(message.error))) : resolve(message.result);
    } else if (message.method) {
      for (const l of listeners) l(message);
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  browser.stdio[3].write(JSON.stringify({id, method, params, sessionId}) + "\0");
  return new Promise((resolve, reject) => waiting.set(id, {resolve, reject}));
}

const {targetId} = await send("Target.createTarget", {url: "about:blank"});
const {sessionId} = await send("Target.attachToTarget", {targetId, flatten: true});
const page = (method, params) => send(method, params, sessionId);

const consoleErrors = [];
listeners.push((m) => {
  if (m.sessionId !== sessionId) return;
  if (process.env.DEEPFIN_WEB_TEST_VERBOSE && m.method === "Runtime.consoleAPICalled")
    console.log(`page ${m.params.type}: ${m.params.args.map((a) => a.value ?? a.description).join(" ")}`);
  if (m.method === "Runtime.consoleAPICalled" && m.params.type === "error")
    consoleErrors.push(m.params.args.map((a) => a.value ?? a.description).join(" "));
  if (m.method === "Runtime.exceptionThrown")
    consoleErrors.push(m.params.exceptionDetails.exception?.description ??
                       m.params.exceptionDetails.text);
  if (m.method === "Log.entryAdded" && m.params.entry.level === "error")
    consoleErrors.push(`${m.params.entry.text} ${m.params.entry.url ?? ""}`);
});
await page("Runtime.enable");
await page("Log.enable");
await page("Page.enable");
await page("Emulation.setDeviceMetricsOverride",
           {...kPhone, screenOrientation: {type: "landscapePrimary", angle: 90}});
await page("Emulation.setTouchEmulationEnabled", {enabled: true, maxTouchPoints: 5});

async function evaluate(expression) {
  const r = await page("Runtime.evaluate", {expression, returnByValue: true});
  if (r.exceptionDetails)
    fail(`the page threw: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
  return r.result.value;
}
const report = () => evaluate("window.deepfin && window.deepfin.report()");
async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    let r = null;
    try {
      r = await report();
    } catch (error) {
      // A reload in progress: the page being left answers no question; ask the new one.
      if (!/navigated or closed|context was destroyed|Cannot find context/.test(error.message))
        throw error;
    }
    if (r && test(r)) return r;
    if (Date.now() > end)
      fail(`${what} within ${seconds} s at ${await evaluate("location.href + ' ' + document.readyState + ' ' + JSON.stringify({ready: Module.deepfinReady, storage: Module.deepfinStorage, stopped: document.getElementById('stopped').textContent, loading: document.getElementById('loading').style.display})")}; last report: ${JSON.stringify(r)}`);
    await sleep(100);
  }
}
async function screenshot(name) {
  const {data} = await page("Page.captureScreenshot", {format: "png"});
  fs.writeFileSync(path.join(outDir, name), Buffer.from(data, "base64"));
}
const target = (r, name) => r.buttons.find((b) => b.name === name);
const touch = (type, x, y) =>
  page("Input.dispatchTouchEvent",
       {type, touchPoints: type === "touchEnd" ? [] : [{x, y, id: 1, radiusX: 4, radiusY: 4}]});
async function tap(name, seconds = 20) {
  const r = await until(`a button ${name}`, (r) => target(r, name), seconds);
  const b = target(r, name);
  await touch("touchStart", b.x, b.y);
  await sleep(80);
  await touch("touchEnd", b.x, b.y);
  await sleep(400);
}
// Touches `name` until `test` holds of the report (a panel sliding in takes no touch yet).
async function tapUntil(name, what, test, tries = 8) {
  for (let i = 0; i < tries; ++i) {
    await tap(name);
    const r = await report();
    if (test(r)) return r;
    await sleep(500);
  }
  fail(`${what}: touching ${name} ${tries} times did not do it`);
}
const noErrors = (when) => {
  if (consoleErrors.length) fail(`console errors ${when}: ${consoleErrors.join(" | ")}`);
};

// ---- the first visit: the menu, the consent by touch
const opened = Date.now();
const navigated = await page("Page.navigate", {url: pageUrl});
if (navigated.errorText) fail(`cannot open ${pageUrl}: ${navigated.errorText}`);
let r = await until("the main menu", (r) => r.scene === "MainMenu" && r.firstFrameMs.MainMenu, 60);
const menuMs = r.firstFrameMs.MainMenu;
console.log(`browser test: main menu shown ${Math.round(menuMs)} ms after the page opened` +
            ` (${Date.now() - opened} ms by the test's clock)`);
if (!r.phoneControls) fail("a touch device does not get the phone controls");
await until("the world time asked for", () => timeAsked, 10);
r = await until("the consent form", (r) => target(r, "Accept"), 30);
await screenshot("consent.png");
noErrors("before the menu");
await tap("Accept");
r = await until("the consent kept", (r) => r.consent === "granted", 10);
// The first visit of the day opens the daily rewards over the menu: the first gift claimed
// by touch (coins, for the reload to keep), its card and the panel closed.
r = await until("the daily rewards", (r) => target(r, "ClaimBtn1"), 15);
await screenshot("daily.png");
await tap("ClaimBtn1");
await tap("RevealOk", 10);
r = await until("the gift's coins", (r) => r.coins > 0, 10);
await tap("Close", 10);
await sleep(800);
await screenshot("menu.png");
await tapUntil("PlayBtn", "the modes", (r) => target(r, "IO arena"));
await tapUntil("IO arena", "the IO match", (r) => r.scene === "IOMode" || !target(r, "IO arena"));

// ---- the match: the stick held towards the upper right for 30 s of play
r = await until("the IO match with its stick", (r) => r.scene === "IOMode" && target(r, "stick"),
                30);
const stick = target(r, "stick");
const start = (await until("the player's fish", (r) => r.player, 10)).player;
await touch("touchStart", stick.x, stick.y);
await sleep(100);
const reach = stick.w * 0.4;
for (let i = 0; i < 300; ++i) {  // 30 s, the finger moving around the upper right a little
  const angle = Math.PI / 4 + 0.6 * Math.sin(i / 20);
  await touch("touchMove", stick.x + reach * Math.cos(angle), stick.y - reach * Math.sin(angle));
  await sleep(100);
  if (i === 150) await screenshot("match.png");
}
r = await report();
await touch("touchEnd", 0, 0);
const sound = await evaluate(
    "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
if (sound !== "running") fail(`no sound after the touches: the audio context is ${sound}`);
const moved = Math.hypot(r.player.x - start.x, r.player.y - start.y);
console.log(`browser test: after 30 s: ${r.result}, fish at level ${r.playerLevel}, moved ` +
            `${moved.toFixed(1)} world units, ${r.frames} frames, IO frame ` +
            `${r.frameMsMean?.toFixed(2)} ms mean, ${r.frameMsP99?.toFixed(2)} ms p99`);
if (r.scene !== "IOMode") fail(`the match left its scene: ${r.scene}`);
if (r.result !== "running" && r.result !== "won" && r.result !== "lost")
  fail(`no match on: ${r.result}`);
if (!(moved > 1)) fail(`the fish did not move (${moved})`);
if (!(r.timeSpent > 10)) fail(`the match clock did not run: ${r.timeSpent} s`);
noErrors("during the match");
// ---- held upright: the page asks for the phone to be turned, and the match waits
await page("Emulation.setDeviceMetricsOverride",
           {...kPhone, width: kPhone.height, height: kPhone.width,
            screenOrientation: {type: "portraitPrimary", angle: 0}});
await sleep(1000);
const asked = await evaluate("getComputedStyle(document.getElementById('portrait')).display");
if (asked !== "flex") fail(`held upright, the page does not ask to turn the phone (${asked})`);
const waitedAt = (await report()).timeSpent;
await sleep(1500);
await screenshot("portrait.png");
const waited = (await report()).timeSpent;
if (waited !== waitedAt) fail(`the match ran on under the cover: ${waitedAt} s, then ${waited} s`);
await page("Emulation.setDeviceMetricsOverride",
           {...kPhone, screenOrientation: {type: "landscapePrimary", angle: 90}});
await sleep(500);
const figures = {menuMs, frameMsMean: r.frameMsMean, frameMsP99: r.frameMsP99,
                 steadyFrames: r.steadyFrames, moved, timeSpent: r.timeSpent};

// ---- the reload: coins and consent kept
await until("the profile copied to IndexedDB", (r) => !r.storage.pending, 10);
const coins = r.coins;
await page("Page.reload", {ignoreCache: true});
r = await until("the main menu after the reload",
                (r) => r.scene === "MainMenu" && r.firstFrameMs.MainMenu, 60);
await sleep(1500);
r = await report();
if (r.coins !== coins) fail(`the reload changed the coins: ${coins} before, ${r.coins} after`);
if (r.consent !== "granted") fail(`the reload lost the consent: ${r.consent}`);
if (target(r, "Accept")) fail("the consent form asks again after the reload");
noErrors("after the reload");

// ---- the wheel's free spin, its result left waiting, then a reload: it still waits
await tapUntil("WheelBtn", "the wheel", (r) => target(r, "SpinBtnFree"));
await tapUntil("SpinBtnFree", "the free spin", (r) => !target(r, "SpinBtnFree"));
r = await until("the wheel's result waiting", (r) => target(r, "ClaimBtn"), 20);
await screenshot("wheel.png");
await until("the result copied to IndexedDB", (r) => !r.storage.pending, 10);
await page("Page.reload", {ignoreCache: true});
await until("the main menu after the second reload", (r) => r.scene === "MainMenu" &&
            r.firstFrameMs.MainMenu, 60);
await sleep(1000);
await tapUntil("WheelBtn", "the wheel after the reload",
               (r) => target(r, "ClaimBtn") || target(r, "SpinBtnFree"));
if (!target(await report(), "ClaimBtn")) fail("the reload lost the wheel's waiting result");
noErrors("after the second reload");

// ---- the download: what the page fetched, gzipped
let gzip = 0, raw = 0;
for (const f of ["index.html", "deepfin.js", "deepfin.wasm", "deepfin.data"]) {
  const bytes = fs.readFileSync(path.join(buildDir, f));
  raw += bytes.length;
  gzip += zlib.gzipSync(bytes, {level: 9}).length;
}
const foreign = requests.filter((n) => !/^\/(index\.html)?$|^\/deepfin\.(js|wasm|data)$|^\/time\//.test(n));
if (foreign.length) fail(`the page asked for files of its own beyond its four: ${foreign}`);
Object.assign(figures, {downloadBytes: raw, downloadGzipBytes: gzip, coins});
fs.writeFileSync(path.join(outDir, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log(`browser test: passed; download ${(raw / 1e6).toFixed(2)} MB, ` +
            `${(gzip / 1e6).toFixed(2)} MB gzipped; figures in ${outDir}/figures.json`);
cleanup();
await new Promise((r) => browser.on("exit", r));
process.exit(0);
