// Figures of the browser build beside the desktop's, printed as one table: download sizes
// as the server sends them, time from the first byte to the home and to the first playable
// card, frame times while playing. Run after scripts/web.sh: node bench/web/figures.mjs
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import https from "node:https";
import os from "node:os";
import path from "node:path";
import { desktopGame, openPage, probe, root, startBrowser, startServer, waitFor, waitForLine,
         webDir } from "../../tests/web/harness.mjs";

function compressedSize(url, encoding) {
  return new Promise((resolve, reject) => {
    https.get(url, { rejectUnauthorized: false, headers: { "Accept-Encoding": encoding } }, (res) => {
      let bytes = 0;
      res.on("data", (chunk) => { bytes += chunk.length; });
      res.on("end", () => resolve({ bytes, raw: Number(res.headers["x-quillrun-size"] || 0),
                                    encoding: res.headers["content-encoding"] || "identity" }));
    }).on("error", reject);
  });
}

function percentile(sorted, p) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : 0;
}

const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const rows = [];
const server = await startServer();
const browser = await startBrowser();
try {
  for (const file of ["index.html", "index.js", "index.wasm", "index.data"]) {
    const size = await compressedSize(server.url + file, "br, gzip");
    rows.push([`download ${file} (${size.encoding})`, kb(size.bytes), `raw ${kb(size.raw)}`]);
  }
  const index = JSON.parse(fs.readFileSync(path.join(webDir, "words/index.json"), "utf8"));
  for (const [culture, files] of Object.entries(index)) {
    let bytes = 0, raw = 0;
    for (const name of files) {
      const size = await compressedSize(`${server.url}words/${culture}/${name}`, "br, gzip");
      bytes += size.bytes;
      raw += size.raw;
    }
    rows.push([`download word lists ${culture}`, kb(bytes), `raw ${kb(raw)}`]);
  }

  // A new player in a fresh profile: the first byte of the page, the home, the first card.
  const context = await browser.createBrowserContext();
  const { page, lines } = await openPage(browser, { context });
  await page.evaluateOnNewDocument(() => {
    const debug = console.debug.bind(console);
    console.debug = (...args) => {
      if (String(args[0]).includes("Scene: Game loaded") && !window.quillrunHomeAt) window.quillrunHomeAt = performance.now();
      debug(...args);
    };
  });
  await page.goto(`${server.url}?lang=en-GB`, { waitUntil: "load" });
  await waitForLine(lines, /Scene: Game loaded/, 120000);
  await waitFor(async () => (await probe(page)).card, 60000, "the first card");
  const cardAt = await page.evaluate(() => performance.now());
  const firstByte = await page.evaluate(() => performance.getEntriesByType("navigation")[0].responseStart);
  const homeAt = await page.evaluate(() => window.quillrunHomeAt);
  await context.close();

  // Frame times while the autoplayer plays a level.
  const play = await browser.createBrowserContext();
  const played = await openPage(browser, { context: play });
  await played.page.goto(`${server.url}?autoplay=1&level=0&seed=7&lang=en-GB`, { waitUntil: "load" });
  await waitForLine(played.lines, /^result: /, 240000);
  const webFrames = (await probe(played.page)).frames;
  await play.close();

  // The desktop: the window host in real time under Xvfb, from the start of the process.
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "quillrun-figures-"));
  const started = Date.now();
  const desktop = spawn("xvfb-run", ["-a", "-s", "-screen 0 1080x1920x24", desktopGame, "--data-dir", data,
                                     "--language", "en-GB", "--frames", "1500", "--frame-stats"],
                        { env: { ...process.env, QUILLRUN_SETTINGS: path.join(root, "deploy/settings.json") } });
  let desktopHome = 0, desktopCard = 0, desktopFrames = "";
  const watch = (chunk) => {
    for (const line of chunk.toString().split("\n")) {
      if (!desktopHome && line.includes("Scene: Game loaded")) desktopHome = Date.now() - started;
      if (!desktopCard && line.includes("Tutorial: hand shown")) desktopCard = Date.now() - started;
      if (line.startsWith("frame-stats:")) desktopFrames = line;
    }
  };
  desktop.stdout.on("data", watch);
  desktop.stderr.on("data", watch);
  await new Promise((resolve) => desktop.on("exit", resolve));
  let desktopPlay = "";
  try {
    desktopPlay = execFileSync(desktopGame, ["--headless", "--level", "0", "--seed", "7", "--autoplay", "--language",
                                             "en-GB", "--data-dir", fs.mkdtempSync(path.join(os.tmpdir(), "qf-")),
                                             "--frame-stats", "--frames", "60000"], { encoding: "utf8" });
  } catch (error) {
    desktopPlay = String(error.stdout || "");
  }

  rows.push(["web: first byte to home", `${(homeAt - firstByte).toFixed(0)} ms`, "headless chromium, loopback"]);
  rows.push(["web: first byte to first playable card", `${(cardAt - firstByte).toFixed(0)} ms`, "polled every 100 ms"]);
  rows.push(["web: frames while playing level 0", webFrames, "main-thread work per frame"]);
  rows.push(["desktop: start to home", `${desktopHome} ms`, "window under Xvfb, real time"]);
  rows.push(["desktop: start to first card (the hand)", `${desktopCard} ms`, ""]);
  rows.push(["desktop: frames in the window (home, first level)", desktopFrames, "Xvfb, Mesa"]);
  rows.push(["desktop: frames while playing level 0 (headless)",
             desktopPlay.split("\n").find((l) => l.startsWith("frame-stats:")) || "", "headless host"]);
} finally {
  await browser.close();
  await server.stop();
}
const width = Math.max(...rows.map((r) => r[0].length));
for (const [name, value, note] of rows) console.log(`${name.padEnd(width)}  ${value.padEnd(44)}  ${note}`);
