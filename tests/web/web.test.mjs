// The browser build played as a phone player would: headless chromium on a 412 x 915 touch
// screen against quillrun-server --web on the loopback. Run: node --test tests/web/
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { desktopResult, openPage, phone, probe, persisted, startBrowser, startServer, touchDrag, touchTap,
         waitFor, waitForLine } from "./harness.mjs";

const shots = process.env.QUILLRUN_SHOTS;
async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

const kMainScene = /Scene: Game loaded/;
// The 10 s start-up wait, the download and a level played in real time.
const kStartMs = 60000;
const kLevelMs = 180000;

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await startBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

function address(query = "") {
  return server.url + (query ? `?${query}` : "");
}

describe("the browser game", { concurrency: false }, () => {
  test("a new player on a phone reaches the game, with the canvas at the screen's density", async () => {
    const context = await browser.createBrowserContext();
    const { page, lines, errors } = await openPage(browser, { context });
    await page.goto(address("lang=en-GB"), { waitUntil: "load" });
    await waitForLine(lines, kMainScene, kStartMs);
    const backing = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    // The backing store is the CSS size at the density, to the pixel (rounded either way).
    assert.ok(Math.abs(backing[0] - phone.width * phone.deviceScaleFactor) < 1, `width ${backing[0]}`);
    assert.ok(Math.abs(backing[1] - phone.height * phone.deviceScaleFactor) < 1, `height ${backing[1]}`);
    // A new player's first start opens the first level: its first card comes on offer.
    await waitFor(async () => (await probe(page)).card, 30000, "the first card on offer");
    await shot(page, "first-card");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a card dragged by touch lands on a row", async () => {
    const context = await browser.createBrowserContext();
    const { page, lines, errors } = await openPage(browser, { context });
    await page.goto(address("lang=en-GB&level=3&states=IN_GAME"), { waitUntil: "load" });
    await waitForLine(lines, kMainScene, kStartMs);
    // The opening serve fills each row once; the card on offer then waits for the finger.
    const ready = await waitFor(async () => {
      const board = await probe(page);
      const placed = board.rows.reduce((sum, row) => sum + row.letters, 0);
      return board.card && board.rows.length > 0 && placed >= board.rows.length ? board : null;
    }, 30000, "the opening serve");
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const before = await probe(page);
    const placedBefore = before.rows.reduce((sum, row) => sum + row.letters, 0);
    await touchDrag(page, before.card, before.rows[0].next);
    const afterDrop = await waitFor(async () => {
      const board = await probe(page);
      const placed = board.rows.reduce((sum, row) => sum + row.letters, 0);
      return placed > placedBefore ? board : null;
    }, 10000, "a letter more on the board");
    assert.ok(afterDrop.rows[0].letters > before.rows[0].letters || afterDrop.rows[0].letters === 0,
              "the drop landed on the row it was dragged to");
    await shot(page, "touch-drop");
    assert.ok(ready);
    assert.deepEqual(errors, []);
    await context.close();
  });

  // Level, seed, culture: the autoplayer's line is the desktop's for each.
  for (const [level, seed, culture] of [[0, 7, "en-GB"], [2, 3, "fr-FR"], [5, 11, "de-DE"]]) {
    test(`autoplay of level ${level}, seed ${seed}, ${culture} prints the desktop's result line`, async () => {
      const expected = desktopResult(level, seed, culture);
      assert.match(expected, /^result: (WIN|GAME_OVER) score=\d+ target=\d+$/);
      const context = await browser.createBrowserContext();
      const { page, lines, errors } = await openPage(browser, { context });
      await page.goto(address(`autoplay=1&level=${level}&seed=${seed}&lang=${culture}`), { waitUntil: "load" });
      const line = await waitForLine(lines, /^result: /, kLevelMs);
      assert.equal(line, expected);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test("a reload keeps the balance and the progress a won level gave", async () => {
    const context = await browser.createBrowserContext();
    const { page, lines, errors } = await openPage(browser, { context });
    await page.goto(address("autoplay=1&levels=0-0&seed=7&lang=en-GB"), { waitUntil: "load" });
    await waitForLine(lines, /^result: WIN level=0 /, kLevelMs);
    // The last commit's copy reaches IndexedDB.
    await waitFor(async () => {
      const count = await persisted(page);
      await new Promise((resolve) => setTimeout(resolve, 500));
      return count > 0 && count === await persisted(page);
    }, 10000, "the store on IndexedDB");
    const won = (await probe(page)).store;
    assert.ok(won.BALANCE > 0, "the win paid coins");
    const from = lines.length;
    await page.goto(address("lang=en-GB"), { waitUntil: "load" });
    await waitForLine(lines, kMainScene, kStartMs, from);
    const reloaded = (await probe(page)).store;
    assert.equal(reloaded.BALANCE, won.BALANCE);
    for (const [key, value] of Object.entries(won)) {
      if (/^(BALANCE|LEVEL|UNLOCK|STAGE)/.test(key)) assert.deepEqual(reloaded[key], value, key);
    }
    await shot(page, "reloaded-home");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a reload in the middle of a purchase neither loses nor doubles it", async () => {
    const context = await browser.createBrowserContext();
    const { page, lines, errors } = await openPage(browser, { context });
    // The store opens from the coins on the game's top bar (there on the phone screen).
    const coins = [339, 134];
    const openStore = async (from) => {
      await page.goto(address("lang=en-GB&level=3"), { waitUntil: "load" });
      await waitForLine(lines, kMainScene, kStartMs, from);
      await waitFor(async () => (await probe(page)).card, 30000, "the game");
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await touchTap(page, coins);
      await waitFor(async () => (await probe(page)).items.length > 0, 20000, "the store's items");
      // Read where the items are once the store has finished opening.
      await new Promise((resolve) => setTimeout(resolve, 2500));
      return probe(page);
    };
    const receipts = (store) => JSON.parse(store.IAP_RECEIPTS || "[]").length;
    const before = await openStore(0);
    await touchTap(page, before.items[0]);
    await waitFor(async () => (await probe(page)).confirm, 10000, "the purchase's confirmation");
    await shot(page, "purchase-confirm");
    // Gone while the confirmation is open: nothing was bought.
    const cut = await openStore(lines.length);
    assert.equal(cut.store.BALANCE ?? 0, before.store.BALANCE ?? 0);
    assert.equal(receipts(cut.store), receipts(before.store));
    await touchTap(page, cut.items[0]);
    const dialog = await waitFor(async () => (await probe(page)).confirm, 10000, "the confirmation again");
    await touchTap(page, dialog);
    const paid = await waitFor(async () => {
      const board = await probe(page);
      return (board.store.BALANCE ?? 0) > (before.store.BALANCE ?? 0) ? board : null;
    }, 10000, "the coins");
    assert.equal(receipts(paid.store), receipts(before.store) + 1);
    // Reloaded straight after the coins showed: they are kept, and not paid twice.
    const again = await openStore(lines.length);
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const settled = (await probe(page)).store;
    assert.equal(again.store.BALANCE, paid.store.BALANCE);
    assert.equal(settled.BALANCE, paid.store.BALANCE);
    assert.equal(receipts(settled), receipts(paid.store));
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a second tab of the game says so and does not play", async () => {
    const context = await browser.createBrowserContext();
    const first = await openPage(browser, { context });
    await first.page.goto(address("lang=en-GB"), { waitUntil: "load" });
    await waitForLine(first.lines, kMainScene, kStartMs);
    const second = await openPage(browser, { context });
    await second.page.goto(address("lang=en-GB"), { waitUntil: "load" });
    await waitFor(() => second.page.evaluate(() => window.quillrunSecondTab === true), 10000, "the refusal");
    const text = await second.page.evaluate(() => document.getElementById("status").textContent);
    assert.match(text, /already open/);
    assert.equal(await second.page.evaluate(() => typeof Module._quillrun_probe), "undefined");
    assert.deepEqual(first.errors, []);
    assert.deepEqual(second.errors, []);
    await context.close();
  });

  // The same answers engine::Cultures gives on the desktop (tests/engine/locale/CulturesTest.cpp).
  test("the page's texts choose their plural forms by the culture's rules, as the desktop's do", async () => {
    const context = await browser.createBrowserContext();
    const { page, lines, errors } = await openPage(browser, { context });
    await page.goto(address("lang=en-GB"), { waitUntil: "load" });
    await waitForLine(lines, kMainScene, kStartMs);
    const plurals = (culture, counts) => page.evaluate((c, n) => {
      const text = Module.ccall("quillrun_plurals", "number", ["string", "string"], [c, n]);
      return JSON.parse(Module.UTF8ToString(text));
    }, culture, counts.join(" "));
    const en = await plurals("en-GB", [0, 1, 21]);
    assert.deepEqual(en.categories, ["one", "other"]);
    assert.deepEqual(en.forms, { 0: "other", 1: "one", 21: "other" });
    const fr = await plurals("fr-FR", [0, 1, 2, 1000000]);
    assert.deepEqual(fr.categories, ["many", "one", "other"]);
    assert.deepEqual(fr.forms, { 0: "one", 1: "one", 2: "other", 1000000: "many" });
    const pt = await plurals("pt-PT", [0, 1, 1000000]);
    assert.deepEqual(pt.forms, { 0: "other", 1: "one", 1000000: "many" });
    assert.deepEqual((await plurals("pt-BR", [0])).forms, { 0: "one" });
    const pl = await plurals("pl-PL", [1, 2, 5, 22]);
    assert.deepEqual(pl.categories, ["few", "many", "one", "other"]);
    assert.deepEqual(pl.forms, { 1: "one", 2: "few", 5: "many", 22: "few" });
    // No culture: the root's rules, one form for every count.
    assert.deepEqual(await plurals("", [1]), { categories: ["other"], forms: { 1: "other" } });
    assert.deepEqual(errors, []);
    await context.close();
  });
});
