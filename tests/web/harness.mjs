// The browser tests' fixtures: a quillrun-server on a free loopback port serving the
// browser build, Debian's chromium driven over the DevTools protocol, a phone's screen.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
// Made absolute here: the server runs in a folder of its own.
export const webDir = path.resolve(process.env.QUILLRUN_WEB_DIR || path.join(root, "build/web"));
const nativeBin = path.resolve(process.env.QUILLRUN_NATIVE_BIN || path.join(root, "build/release/bin"));
export const desktopGame = path.join(nativeBin, "quillrun");
const serverProgram = path.join(nativeBin, "quillrun-server");

// A phone held upright: 412 x 915 CSS pixels at its density, touch and no mouse.
export const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function waitForPort(port, child, deadlineMs) {
  const until = Date.now() + deadlineMs;
  return new Promise((resolve, reject) => {
    const attempt = () => {
      if (child.exitCode !== null) return reject(new Error(`the server exited with ${child.exitCode}`));
      const socket = net.connect(port, "127.0.0.1");
      socket.once("connect", () => { socket.destroy(); resolve(); });
      socket.once("error", () => {
        socket.destroy();
        if (Date.now() > until) reject(new Error("the server did not listen in time"));
        else setTimeout(attempt, 100);
      });
    };
    attempt();
  });
}

// Starts the server on a free port with a certificate made for the run; stop() ends it.
export async function startServer() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quillrun-web-"));
  execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                           "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", path.join(dir, "key.pem"),
                           "-out", path.join(dir, "cert.pem")], { stdio: "ignore" });
  for (let attempt = 0; ; ++attempt) {
    const port = await freePort();
    const log = fs.openSync(path.join(dir, `server-${port}.log`), "w");
    const child = spawn(serverProgram, ["--listen", `127.0.0.1:${port}`, "--cert", path.join(dir, "cert.pem"),
                                        "--key", path.join(dir, "key.pem"), "--database", `sqlite:${dir}/quillrun.db`,
                                        "--static", path.join(dir, "www"), "--web", webDir, "--threads", "8", "--create"],
                        { cwd: dir, stdio: ["ignore", log, log] });
    try {
      await waitForPort(port, child, 20000);
      return { url: `https://127.0.0.1:${port}/play/`, port, dir,
               stop: () => new Promise((resolve) => {
                 if (child.exitCode !== null) return resolve();
                 child.once("exit", resolve);
                 child.kill("SIGTERM");
               }) };
    } catch (error) {
      child.kill("SIGKILL");
      // Another build may have taken the port between the probe and the bind.
      if (attempt >= 3) throw error;
    }
  }
}

export async function startBrowser() {
  const executablePath = process.env.QUILLRUN_CHROMIUM || "/usr/bin/chromium";
  return puppeteer.launch({
    executablePath,
    headless: true,
    // The certificate is the run's own; root needs no sandbox here.
    args: ["--no-sandbox", "--ignore-certificate-errors", "--disable-gpu-sandbox", "--use-gl=angle",
           "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"],
    acceptInsecureCerts: true,
    protocolTimeout: 240000,
  });
}

// A page on the phone screen that records its console; `lines` are the text of each.
export async function openPage(browser, { context } = {}) {
  const page = await (context || browser).newPage();
  await page.emulate({ viewport: phone, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) Mobile" });
  const lines = [];
  const errors = [];
  page.on("console", (message) => {
    lines.push(message.text());
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(`page error: ${error.message}`));
  return { page, lines, errors };
}

// Waits until a console line matches; the line.
export async function waitForLine(lines, pattern, timeoutMs, from = 0) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const found = lines.slice(from).find((line) => pattern.test(line));
    if (found) return found;
    if (Date.now() > until) throw new Error(`no console line ${pattern} within ${timeoutMs} ms; last: ${lines.slice(-5).join(" | ")}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export async function probe(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._quillrun_probe())));
}

// The store's copies to IndexedDB so far (each commit asks for one).
export async function persisted(page) {
  return page.evaluate(() => Module.quillrunPersisted || 0);
}

export async function waitFor(check, timeoutMs, what) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// A finger drag through the DevTools touch events, in steps as a finger moves.
export async function touchDrag(page, from, to, steps = 12) {
  const session = await page.createCDPSession();
  const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from[0], from[1]) });
  for (let i = 1; i <= steps; ++i) {
    const x = from[0] + (to[0] - from[0]) * i / steps;
    const y = from[1] + (to[1] - from[1]) * i / steps;
    await new Promise((resolve) => setTimeout(resolve, 16));
    await session.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(x, y) });
  }
  await new Promise((resolve) => setTimeout(resolve, 16));
  await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await session.detach();
}

export async function touchTap(page, at) {
  const session = await page.createCDPSession();
  await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: at[0], y: at[1], id: 1 }] });
  await new Promise((resolve) => setTimeout(resolve, 60));
  await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await session.detach();
}

// The result line the desktop build prints for the same level, seed and culture.
export function desktopResult(level, seed, culture) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "quillrun-desktop-"));
  const out = execFileSync(desktopGame, ["--headless", "--level", String(level), "--seed", String(seed), "--autoplay",
                                         "--language", culture, "--data-dir", data, "--frames", "60000"],
                           { encoding: "utf8", env: { ...process.env, QUILLRUN_SETTINGS: path.join(root, "deploy/settings.json") },
                             stdio: ["ignore", "pipe", "ignore"], timeout: 180000 });
  return out.split("\n").find((line) => line.startsWith("result:"));
}
