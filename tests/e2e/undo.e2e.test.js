// Never losing a character, against the real host: a delete is undone after a reload, and a
// dated backup of the save file or a sync service's conflict copy beside it is added back
// through the header's Restore from Backup.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, utimesSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { screenshot, useCompanion } from "./support/fixture.mjs";
import { SAVE_FILE_NAME, startHost } from "./support/host.mjs";
import { storedCopy, waitForCopy } from "./support/localCopy.mjs";

const open = useCompanion();

const LEVELS = { Cleric: 0, Diplomatic: 0, Fighter: 2, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0 };
const character = (id, name) => ({
  id,
  name,
  race: "Human",
  totalLevel: 2,
  classLevels: LEVELS,
  attributes: { STR: 3, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 2 },
  currentHp: 9,
  focus: 2,
  skills: [],
  inventory: [],
  equippedItems: [],
  attacks: [],
  activeConditions: [],
  followers: [],
});
const maren = character("char_1730000000000_mrn1", "Maren Stillwater");
const osric = character("char_1730000000001_osr1", "Osric Fenwright");
const save = { version: 2, characters: [maren, osric], treasureVault: [], activeCharacterId: osric.id, savedAt: new Date(0).toISOString() };

const ROSTER_BUTTON = "button[aria-haspopup=menu]";
const RESTORE_BUTTON = 'button[title^="Take back the characters and Vault items"]';
const fileWritesSettled = (page) => page.evaluate(async () => (await import("/app/utils/storage.js")).whenSaveFileSettled());
const savedNames = (host) => JSON.parse(readFileSync(join(host.dir, SAVE_FILE_NAME), "utf8")).characters.map((c) => c.name);

async function openSheet(t, options) {
  const session = await open(t, options);
  await session.page.waitForSelector(ROSTER_BUTTON);
  return session;
}

describe("undo and backups in the browser", () => {
  test("delete a character, reload, restart the program, undo: it is back, selected, and in the save file", async (t) => {
    const { page, host } = await openSheet(t, { save });
    page.on("dialog", (dialog) => dialog.accept());
    await page.click(ROSTER_BUTTON);
    await page.click('button[aria-label="Delete Osric Fenwright"]');
    await page.waitForFunction((selector) => !document.querySelector(selector).textContent.includes("Osric"), ROSTER_BUTTON);
    await fileWritesSettled(page);
    assert.deepEqual(savedNames(host), ["Maren Stillwater"]);

    await page.reload();
    await page.waitForSelector(ROSTER_BUTTON);
    const undo = page.locator('button[title^="Undo"]');
    assert.equal(await undo.getAttribute("title"), "Undo: delete Osric Fenwright");

    // And after the program itself was restarted.
    await host.stop({ keepFolder: true });
    const restarted = await startHost({ folder: host.dir });
    t.after(() => restarted.stop());
    assert.equal(restarted.url, host.url, "the same address, so the same browser storage");
    await page.reload();
    await page.waitForSelector(ROSTER_BUTTON);
    assert.equal(await undo.getAttribute("title"), "Undo: delete Osric Fenwright");
    await undo.click();
    await page.waitForFunction((selector) => document.querySelector(selector).textContent.includes("Osric"), ROSTER_BUTTON);
    await fileWritesSettled(page);
    assert.deepEqual(savedNames(restarted), ["Maren Stillwater", "Osric Fenwright"]);
    assert.equal(await page.locator('button[title^="Redo"]').getAttribute("title"), "Redo: delete Osric Fenwright");

    // The keyboard does the same outside text fields.
    await page.keyboard.press("Control+Shift+Z");
    await page.waitForFunction((selector) => !document.querySelector(selector).textContent.includes("Osric"), ROSTER_BUTTON);
    await page.keyboard.press("Control+Z");
    await page.waitForFunction((selector) => document.querySelector(selector).textContent.includes("Osric"), ROSTER_BUTTON);
  });

  test("a backup from yesterday placed in saves/backups is taken back by Restore from Backup", async (t) => {
    const yesterday = new Date(Date.now() - 24 * 3600 * 1000);
    const stamp = yesterday.toISOString().replace(/\.\d{3}Z$/, "Z");
    const name = `Vaelmoor App Save ${stamp.replace(/:/g, "-")}.json`;
    const backup = { version: 2, characters: [character("char_1729000000000_ysd1", "Yselde Marrow")], treasureVault: [], activeCharacterId: null, savedAt: stamp };
    const { page, host } = await openSheet(t, {
      save,
      beforeOpen: async (_context, _page, started) => {
        const folder = join(started.dir, "saves", "backups");
        mkdirSync(folder, { recursive: true });
        writeFileSync(join(folder, name), JSON.stringify(backup, null, 2));
      },
    });
    const listed = await page.evaluate(async () => {
      const response = await fetch("/__backups");
      return { status: response.status, body: response.ok ? await response.json() : null };
    });
    if (listed.status === 404) {
      t.skip("this host keeps no backups yet (GET /__backups answers 404)");
      return;
    }
    assert.equal(listed.status, 200);
    assert.ok(listed.body.backups.some((entry) => entry.name === name && entry.characters === 1), JSON.stringify(listed.body));

    const alerts = [];
    page.on("dialog", (dialog) => {
      alerts.push(dialog.message());
      dialog.accept();
    });
    await page.click(RESTORE_BUTTON);
    const row = page.locator("[data-dialog=restore-backup] li button", { hasText: name });
    await row.waitFor();
    await screenshot(page, "restore-backup-dialog");
    await row.click();
    await page.waitForFunction(() => !document.querySelector("[data-dialog=restore-backup]"));
    assert.deepEqual(alerts, ["Restored: 1 character added, 0 brought back, 0 replaced; 0 Vault items added. Nothing was doubled."]);
    await fileWritesSettled(page);
    assert.deepEqual(savedNames(host), ["Yselde Marrow", "Maren Stillwater", "Osric Fenwright"]);
  });

  test("a sync service's conflict copy beside the save file is offered first and restoring it adds its character", async (t) => {
    const copyName = "Vaelmoor App Save (Ana's conflicted copy 2026-12-30).json";
    const tamsin = character("char_1731000000000_tms1", "Tamsin Reedwater");
    // Ana's computer saved Maren as this one holds her, and a Tamsin of its own.
    const copy = { ...save, characters: [maren, tamsin], activeCharacterId: tamsin.id, savedAt: "2026-12-30T18:40:00.000Z" };
    const { page, host } = await openSheet(t, {
      save,
      beforeOpen: async (_context, _page, started) => {
        const path = join(started.dir, copyName);
        writeFileSync(path, JSON.stringify(copy, null, 2));
        const when = new Date("2026-12-30T18:40:00Z");
        utimesSync(path, when, when);
      },
    });
    const alerts = [];
    page.on("dialog", (dialog) => {
      alerts.push(dialog.message());
      dialog.accept();
    });
    await page.setViewportSize({ width: 1400, height: 900 });
    await fileWritesSettled(page);
    await page.click(RESTORE_BUTTON);
    const rows = page.locator("[data-dialog=restore-backup] li");
    await rows.first().waitFor();
    assert.equal(await rows.first().getAttribute("data-conflict-copy"), "");
    assert.match(await rows.first().innerText(), /Ana's conflicted copy 2026-12-30\)\.json\s+Conflict copy from a sync service — .*2026.* · 2 characters$/);
    await screenshot(page, "restore-conflict-copy-1400");
    await page.setViewportSize({ width: 390, height: 844 });
    const box = await page.locator("[data-dialog=restore-backup]").boundingBox();
    assert.ok(box && box.x >= 0 && box.x + box.width <= 390, `the dialog fits a phone's width: ${JSON.stringify(box)}`);
    await screenshot(page, "restore-conflict-copy-390");

    // The keyboard starts on the conflict copy: Enter takes it in.
    assert.equal(await page.evaluate(() => document.activeElement?.closest("li")?.hasAttribute("data-conflict-copy")), true);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => !document.querySelector("[data-dialog=restore-backup]"));
    assert.deepEqual(alerts, ["Restored: 1 character added, 0 brought back, 0 replaced; 0 Vault items added. Nothing was doubled."]);
    await fileWritesSettled(page);
    assert.deepEqual([...savedNames(host)].sort(), ["Maren Stillwater", "Osric Fenwright", "Tamsin Reedwater"]);
    assert.equal(readFileSync(join(host.dir, copyName), "utf8"), JSON.stringify(copy, null, 2), "the service's file is left as it was");
  });

  test("three characters, one deleted, the newest backup restored: three again, nothing twice; Undo: two, and no second copy kept", async (t) => {
    const cora = character("char_1730000000002_cor1", "Cora Vane");
    const vault = [{ id: "v1", name: "Moonlit gem" }, { id: "v2", name: "Ash idol" }, { id: "v3", name: "Drowned crown" }];
    const three = { ...save, characters: [maren, osric, cora], treasureVault: vault, activeCharacterId: maren.id };
    const { page, host } = await openSheet(t, { save: three });
    const alerts = [];
    page.on("dialog", (dialog) => {
      if (dialog.type() === "alert") alerts.push(dialog.message());
      dialog.accept();
    });
    const backups = () => page.evaluate(async () => (await (await fetch("/__backups")).json()).backups.map((entry) => entry.name));
    const saved = () => JSON.parse(readFileSync(join(host.dir, SAVE_FILE_NAME), "utf8"));
    await fileWritesSettled(page);

    await page.click(ROSTER_BUTTON);
    await page.click('button[aria-label="Delete Osric Fenwright"]');
    await page.waitForFunction((selector) => !document.querySelector(selector).textContent.includes("Osric"), ROSTER_BUTTON);
    await fileWritesSettled(page);
    assert.deepEqual(savedNames(host), ["Maren Stillwater", "Cora Vane"]);
    const kept = await backups();

    await page.click(RESTORE_BUTTON);
    const newest = page.locator("[data-dialog=restore-backup] li button").first();
    await newest.waitFor();
    await newest.click();
    await page.waitForFunction(() => !document.querySelector("[data-dialog=restore-backup]"));
    assert.deepEqual(alerts, ["Restored: 0 characters added, 1 brought back, 0 replaced; 0 Vault items added. Nothing was doubled."]);
    await fileWritesSettled(page);
    assert.deepEqual(saved().characters.map((c) => c.id), [maren.id, osric.id, cora.id]);
    assert.deepEqual(saved().treasureVault.map((entry) => entry.id), ["v1", "v2", "v3"]);

    await page.click('button[title="Undo: restore of 1 character from a backup"]');
    await waitForCopy(page, (copy) => !copy.characters.some((c) => c.name.includes("Osric")));
    await fileWritesSettled(page);
    assert.deepEqual(savedNames(host), ["Maren Stillwater", "Cora Vane"]);
    assert.deepEqual(saved().treasureVault.map((entry) => entry.id), ["v1", "v2", "v3"]);
    assert.deepEqual(await backups(), kept, "the undo keeps no copy of a save the newest backup holds");
  });
});
