// A save folder that travels: two computers (two browser profiles) writing one folder's save file
// in turn, two folders of different identity served in turn to one browser, and a save file
// rewritten by another program while the page runs. Nothing of either side may be lost, and one
// folder's changes never reach another folder's file.
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { launchProfile } from "./support/browser.mjs";
import { screenshot, watchPolicy } from "./support/fixture.mjs";
import { SAVE_FILE_NAME, startHost } from "./support/host.mjs";
import { fighterOf } from "./support/play.mjs";

const character = (id, name, extra = {}) => fighterOf(id, name, { revision: { count: 1, at: "2026-12-30T09:00:00.000Z" }, ...extra });
const ARIA = character("char_1767000000000_aria", "Aria Vell");
const BRAM = character("char_1767000000001_bram", "Bram Holt");
const CORA = character("char_1767000000002_cora", "Cora Wynd");
const HOME = "folder_1767000000000_home0001";
const STICK = "folder_1767000000000_stick002";
const saveOf = (folderId, ...characters) => ({
  version: 2, characters, treasureVault: [], activeCharacterId: characters[0].id, savedAt: "2026-12-30T09:00:00.000Z", folderId,
});

const HP = '[aria-label="Current hit points"]';
const DEFAULT_NAME = "Valerius the Bold";
const HEARTBEATS = 12_000; // two heartbeats and the reading after them
const hitPoints = (page) => page.locator(`${HP} span`).first().textContent().then(Number);
const loseOne = (page) => page.click('button[title="Lose 1 HP"]');
const readSave = (dir) => JSON.parse(readFileSync(join(dir, SAVE_FILE_NAME), "utf8"));
const rosterOf = (save) => save.characters.map((c) => `${c.name}:${c.currentHp}`);

async function waitFor(what, condition, timeout = HEARTBEATS) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await condition();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) assert.fail(`${what} did not happen within ${timeout} ms (last: ${last})`);
    await sleep(150);
  }
}
const fileHolds = (dir, wanted) => waitFor(`the save file holding ${wanted}`, () => {
  const roster = rosterOf(readSave(dir));
  return JSON.stringify(roster) === JSON.stringify(wanted) ? roster : false;
});

async function selectCharacter(page, name) {
  await page.click('button[aria-haspopup="menu"]');
  await page.locator('[data-dialog="roster-menu"] button[role="menuitem"]', { hasText: name }).first().click();
  await page.waitForFunction((wanted) => document.querySelector('button[aria-haspopup="menu"] span[title]')?.title === wanted, name);
}
const rosterNames = async (page) => {
  await page.click('button[aria-haspopup="menu"]');
  const names = await page.locator('[data-dialog="roster-menu"] li > button:first-child > div:first-child').allTextContents();
  await page.keyboard.press("Escape");
  return names;
};

// One computer: its own browser profile, kept across page loads; `offline()` cuts it off the
// program (every request to the program fails, as with the program stopped), `online()` ends that.
const profiles = [];
after(async () => {
  for (const profile of profiles) {
    await profile.context.close().catch(() => {});
    rmSync(profile.dir, { recursive: true, force: true });
  }
});
async function computer(t, url) {
  const dir = mkdtempSync(join(tmpdir(), "vaelmoor-profile-"));
  const context = await launchProfile(dir);
  const profile = { dir, context };
  profiles.push(profile);
  const violations = [];
  await watchPolicy(context, violations);
  t.after(() => assert.deepEqual(violations, [], "the page broke its Content-Security-Policy"));
  profile.page = context.pages()[0] ?? (await context.newPage());
  profile.page.on("dialog", (dialog) => dialog.accept().catch(() => {}));
  const cut = (route) => route.abort("internetdisconnected");
  profile.offline = () => context.route(/\/__(app_save|heartbeat|save_stamp)/, cut);
  profile.online = () => context.unroute(/\/__(app_save|heartbeat|save_stamp)/, cut);
  if (url) {
    await profile.page.goto(url);
    await profile.page.waitForSelector(HP);
  }
  return profile;
}

const notices = (page) => page.locator("[data-load-notice]").allTextContents();

describe("one folder written by two computers in turn", () => {
  test("a change made offline on one and another made on the other are both kept, in the file and on screen", async (t) => {
    const host = await startHost({ save: saveOf(HOME, ARIA, BRAM) });
    t.after(() => host.stop());
    const a = await computer(t, host.url);
    const b = await computer(t, host.url);

    await a.offline();
    await loseOne(a.page); // Aria 9 → 8, kept in A's browser only
    await selectCharacter(b.page, BRAM.name);
    await loseOne(b.page); // Bram 9 → 8, written by B
    await fileHolds(host.dir, ["Aria Vell:9", "Bram Holt:8"]);

    await a.online();
    await fileHolds(host.dir, ["Aria Vell:8", "Bram Holt:8"]);
    assert.equal(await hitPoints(a.page), 8);
    await selectCharacter(a.page, BRAM.name);
    assert.equal(await hitPoints(a.page), 8, "A shows B's change");
    await selectCharacter(b.page, ARIA.name);
    await waitFor("B showing A's change", async () => (await hitPoints(b.page)) === 8);
    assert.deepEqual(await notices(a.page), [], "nothing was kept twice, nothing to tell");
    assert.equal(readSave(host.dir).folderId, HOME);
  });

  test("one character changed on both: both versions kept, the other one as \"(other computer)\", and the player told", async (t) => {
    const host = await startHost({ save: saveOf(HOME, ARIA, BRAM) });
    t.after(() => host.stop());
    const a = await computer(t, host.url);
    const b = await computer(t, host.url);

    await a.offline();
    await loseOne(a.page); // Aria 8 here
    await loseOne(b.page);
    await loseOne(b.page); // Aria 7 there
    await fileHolds(host.dir, ["Aria Vell:7", "Bram Holt:9"]);

    await a.online();
    await fileHolds(host.dir, ["Aria Vell:8", "Aria Vell (other computer):7", "Bram Holt:9"]);
    const [told] = await waitFor("A telling the player", async () => {
      const texts = await notices(a.page);
      return texts.length ? texts : false;
    });
    assert.match(told, /changed both here and on another computer.*Both versions were kept: the other computer's as "Aria Vell \(other computer\)"/);
    assert.equal(await hitPoints(a.page), 8, "the sheet on screen keeps this computer's version");
    assert.deepEqual(await rosterNames(a.page), ["Aria Vell", "Aria Vell (other computer)", "Bram Holt"]);
    await waitFor("B taking both versions", async () => (await rosterNames(b.page)).length === 3);

    for (const [name, viewport] of [["conflict-notice-1400", { width: 1400, height: 900 }], ["conflict-notice-390", { width: 390, height: 844 }]]) {
      await a.page.setViewportSize(viewport);
      await screenshot(a.page, name);
    }
  });
});

describe("two windows of one browser on one folder", () => {
  test("turns on one character keep one character: a write of this browser's other window is no other computer's", async (t) => {
    const host = await startHost({ save: saveOf(HOME, ARIA, BRAM) });
    t.after(() => host.stop());
    const a = await computer(t, host.url);
    const second = await a.context.newPage();
    await second.goto(host.url);
    await second.waitForSelector(HP);
    // A player's turns between windows: each click shows in the other window before the next.
    let expected = 9;
    for (let turn = 0; turn < 4; turn += 1) {
      for (const page of [a.page, second]) {
        await loseOne(page);
        expected -= 1;
        await waitFor("the other window showing the change", async () => (await hitPoints(page === a.page ? second : a.page)) === expected);
      }
    }
    await fileHolds(host.dir, ["Aria Vell:1", "Bram Holt:9"]);
    await sleep(HEARTBEATS);
    assert.deepEqual(rosterOf(readSave(host.dir)), ["Aria Vell:1", "Bram Holt:9"], "no copy appeared after the heartbeats");
    assert.equal(await hitPoints(a.page), 1);
    assert.equal(await hitPoints(second), 1);
    assert.deepEqual((await notices(a.page)).filter((text) => /other computer/.test(text)), []);
  });
});

describe("two folders of different identity served in turn to one browser", () => {
  test("each file keeps its own roster, pending changes reach only their own folder, and the other folder offers them back", async (t) => {
    const home = await startHost({ save: saveOf(HOME, ARIA) });
    let stick;
    t.after(async () => {
      await home.stop();
      await stick?.stop();
    });
    const player = await computer(t, home.url);
    await player.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));

    // The program of the home folder goes away with a change not yet in its file.
    await home.stop({ keepFolder: true });
    await loseOne(player.page); // Aria 9 → 8, unsent
    await player.page.locator("[data-save-problem]").waitFor();

    // The stick's copy starts on the same port; the open page meets it at its next heartbeat.
    stick = await startHost({ save: saveOf(STICK, CORA) });
    assert.equal(stick.url, home.url, "the same address, so the same browser storage");
    const [told] = await waitFor("the page telling that another folder is served", async () => {
      const texts = await notices(player.page);
      return texts.length ? texts : false;
    });
    assert.match(told, /now runs from another folder \(.*\)\. What this window shows was not merged into that folder's save file and is no longer written to it/);
    await loseOne(player.page); // a change made after that is not sent there either
    await sleep(HEARTBEATS / 2);
    assert.deepEqual(rosterOf(readSave(stick.dir)), ["Cora Wynd:9"], "nothing of the home folder reached the stick's file");

    // Opened again, the page shows the stick's file as it is.
    await player.page.reload();
    await player.page.waitForSelector(HP);
    assert.deepEqual(await rosterNames(player.page), ["Cora Wynd"]);
    await sleep(HEARTBEATS / 2);
    assert.deepEqual(rosterOf(readSave(stick.dir)), ["Cora Wynd:9"]);
    assert.equal(readSave(stick.dir).folderId, STICK);

    // "Restore from Backup" offers the home folder's kept changes.
    await openRestore(player.page);
    const offer = player.page.locator('[data-dialog="restore-backup"] li[data-kept-folder]');
    await offer.waitFor();
    assert.equal(await offer.count(), 1);
    assert.equal((await offer.textContent()).trim(), `Changes kept in this browser for the folder ${home.dir} — not yet in its save file · 1 character`);
    for (const [name, viewport] of [["restore-offer-1400", { width: 1400, height: 900 }], ["restore-offer-390", { width: 390, height: 844 }]]) {
      await player.page.setViewportSize(viewport);
      await screenshot(player.page, name);
    }
    await player.page.setViewportSize({ width: 1280, height: 800 });
    await offer.locator("button").click();
    await player.page.locator('[data-dialog="restore-backup"]').waitFor({ state: "detached" });
    await fileHolds(stick.dir, ["Aria Vell:7", "Cora Wynd:9"]);

    // A new folder without a save file starts with a new character and says where the others are.
    await stick.stop({ keepFolder: true });
    const fresh = await startHost({});
    t.after(() => fresh.stop());
    await player.page.reload();
    await player.page.waitForSelector(HP);
    assert.deepEqual(await rosterNames(player.page), [DEFAULT_NAME]);
    const [freshNotice] = await waitFor("the new folder's notice", async () => {
      const texts = await notices(player.page);
      return texts.length ? texts : false;
    });
    assert.match(freshNotice, /no save file yet, so it starts with a new character\. The characters of 2 other save folders \(.*\) are kept in this browser: you can take them in from "Restore from Backup"\./);
    await openRestore(player.page);
    await player.page.locator('[data-dialog="restore-backup"] li[data-kept-folder]').first().waitFor();
    assert.equal(await player.page.locator('[data-dialog="restore-backup"] li[data-kept-folder]').count(), 2);
    await fresh.stop();
    rmSync(stick.dir, { recursive: true, force: true });
    stick = null;

    // The home folder, started again, takes its own pending changes; the stick's Cora never.
    const homeAgain = await startHost({ folder: home.dir });
    t.after(() => homeAgain.stop());
    await player.page.reload();
    await player.page.waitForSelector(HP);
    await fileHolds(home.dir, ["Aria Vell:7"]);
    assert.deepEqual(await rosterNames(player.page), ["Aria Vell"]);
    assert.equal(readSave(home.dir).folderId, HOME);
  });
});

describe("a save file rewritten outside the companion while it runs", () => {
  test("the page shows it within two heartbeats", async (t) => {
    const host = await startHost({ save: { ...saveOf(HOME, ARIA), folderId: undefined } });
    t.after(() => host.stop());
    const { page } = await computer(t, host.url);
    assert.equal(await hitPoints(page), 9);
    // A file without its folder's identity gets one with the page's first write.
    const identity = await waitFor("the save file carrying its folder's identity", () => readSave(host.dir).folderId);
    assert.match(identity, /^[A-Za-z0-9_-]{8,64}$/);

    // The page's own start-up writes are done: another computer writes later.
    await page.evaluate(async () => (await import("/app/utils/storage.js")).whenSaveFileSettled());
    const rewritten = saveOf(identity, { ...ARIA, currentHp: 4, revision: { count: 5, at: "2026-12-30T11:00:00.000Z" } }, BRAM);
    const temporary = join(host.dir, ".outside-writer.tmp");
    writeFileSync(temporary, JSON.stringify(rewritten));
    renameSync(temporary, join(host.dir, SAVE_FILE_NAME));
    const written = Date.now();

    await waitFor("the page showing the rewritten file", async () => (await hitPoints(page)) === 4, HEARTBEATS);
    assert.ok(Date.now() - written <= HEARTBEATS);
    assert.deepEqual(await rosterNames(page), ["Aria Vell", "Bram Holt"]);
    assert.deepEqual(await notices(page), []);
  });
});

async function openRestore(page) {
  const direct = page.locator('button:has-text("Restore from Backup")');
  // On a narrow screen the file actions fold under one button.
  if (!(await direct.isVisible())) await page.click('button[aria-controls="vaelmoor-file-actions"]');
  await direct.click();
}
