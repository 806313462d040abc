// Treasure in the browser against the real host: a rolled treasure renamed and handed to a
// character (its inventory item carries the treasure's notes, the vault no longer has it), one
// made by hand, the shop's way into the vault, and everything still there after a reload and in
// the portable save file. Screenshots go to build/e2e-artifacts/.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { describe, test } from "node:test";
import { addToolScript, screenshot, useCompanion } from "./support/fixture.mjs";
import { saveOf } from "./support/play.mjs";
import { SAVE_FILE_NAME } from "./support/host.mjs";
import { storedCopy } from "./support/localCopy.mjs";

const open = useCompanion();

const maren = {
  id: "char_1730000000000_mrn1",
  name: "Maren Stormrider",
  playerName: "Player 1",
  race: "Human",
  totalLevel: 2,
  classLevels: { Cleric: 0, Diplomatic: 0, Fighter: 2, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0 },
  attributes: { STR: 4, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 1 },
  currentHp: 9,
  focus: 1,
  coins: 20,
  skills: [],
  inventory: [],
  equippedItems: [],
  attacks: [],
  activeConditions: [],
  followers: [],
};

const save = saveOf(maren);

const AXE_SCRIPT = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
const button = (scope, name) => scope.getByRole("button", { name, exact: true });
// Saves wait for the next frame; a busy machine may not have drawn it yet.
const storedVault = async (page) => (await storedCopy(page)).vault;
const toast = (page, text) => page.locator(".treasure-toast", { hasText: text }).waitFor();
const fileWritesSettled = (page) => page.evaluate(async () => (await import("/app/utils/storage.js")).whenSaveFileSettled());
const inventoryOf = async (page) => (await storedCopy(page)).characters[0].inventory;

async function play(t) {
  const session = await open(t, {
    save,
    beforeOpen: async (context, page) => {
      page.on("dialog", (dialog) => dialog.accept().catch(() => {}));
    },
  });
  await session.page.waitForSelector('[aria-label="Current hit points"]');
  return session;
}

async function openVault(page) {
  await button(page.locator("header"), "Treasure Vault").click();
  await page.getByRole("heading", { name: "Treasure Generator & Vault" }).waitFor();
}

describe("treasure", () => {
  test("roll, rename, hand to a character, make one by hand, reload: nothing lost", async (t) => {
    const { page, host, pageErrors } = await play(t);
    await openVault(page);
    await page.getByText("The vault awaits").waitFor();

    await page.getByLabel("Loot Type").selectOption("Wielded");
    await button(page, "🎲 Roll Treasure").click();
    await button(page, "🎲 Rolling…").waitFor();
    await toast(page, "Treasure generated");
    const [rolled] = await storedVault(page);
    assert.equal(rolled.itemType, "Wielded");
    assert.ok(rolled.effects.length > 0, "a rolled weapon has effects");
    await page.locator(".treasure-title", { hasText: rolled.name }).waitFor();
    await screenshot(page, "treasure-rolled");

    // Renamed from the keyboard: Enter sends the new name.
    await page.getByLabel("Rename treasure").fill("Moonbite");
    await page.getByLabel("Rename treasure").press("Enter");
    await toast(page, "Item renamed");
    await page.locator(".treasure-title", { hasText: "Moonbite" }).waitFor();
    assert.equal((await storedVault(page))[0].customName, "Moonbite");
    assert.equal((await storedVault(page))[0].name, rolled.name, "the generated name stays");

    await page.getByLabel("Give to character").selectOption({ label: "Maren Stormrider · Lv 2" });
    await button(page, "Move to Character").click();
    await toast(page, "Moved to Maren Stormrider's inventory");
    await page.getByText("The vault awaits").waitFor();
    assert.deepEqual(await storedVault(page), []);
    const item = (await inventoryOf(page)).find((carried) => carried.name === "Moonbite");
    assert.ok(item, "the treasure is in the inventory");
    assert.equal(item.sourceTreasureId, rolled.id);
    assert.equal(item.notes.split("\n")[0], `Wielded · ${rolled.baseType}`);
    for (const effect of rolled.effects) assert.ok(item.notes.includes(effect), `the notes hold "${effect}"`);
    assert.ok(!item.notes.includes("Adventure Hook") && !item.notes.includes(rolled.lore.split("\n\n")[0]), "the lore stays the game master's");

    // The shop shows it, and its Open Vault button leads back here.
    await button(page.locator("header"), "Shop & Gear").click();
    const shop = page.getByRole("dialog", { name: "Shop & Inventory" });
    await shop.getByRole("tab", { name: "Inventory" }).click();
    await shop.locator('li[data-item="Moonbite"]').waitFor();
    await button(shop, "Open Vault").click();
    await shop.waitFor({ state: "detached" });
    await page.getByRole("heading", { name: "Treasure Generator & Vault" }).waitFor();

    // By hand, from the keyboard: Enter leaves a field, Shift+Enter starts a new line.
    await button(page, "＋ Create Item").click();
    const form = page.getByRole("dialog", { name: "Create Item by Hand" });
    await page.keyboard.type("Lantern of the Last Watch");
    await page.keyboard.press("Enter");
    await form.waitFor();
    await form.getByLabel("Type").selectOption("Worn");
    await form.getByLabel("Base Object").fill("Lantern");
    await form.getByLabel("Coin Value").fill("40");
    await form.getByLabel("Magical Properties").click();
    await page.keyboard.type("Sheds light in a 6-space radius");
    await page.keyboard.press("Shift+Enter");
    await page.keyboard.type("+1 WIS");
    await form.getByLabel("Lore / Notes").fill("Carried by the keepers of the northern beacon.");
    await screenshot(page, "treasure-hand-made-form");
    await button(form, "Add to Vault").click();
    await toast(page, "Custom treasure added");
    const [made] = await storedVault(page);
    assert.deepEqual(
      { name: made.name, itemType: made.itemType, baseType: made.baseType, valueText: made.valueText, effects: made.effects, manual: made.manual },
      { name: "Lantern of the Last Watch", itemType: "Worn", baseType: "Lantern", valueText: "40 coins", effects: ["Sheds light in a 6-space radius", "+1 WIS"], manual: true },
    );
    await screenshot(page, "treasure-vault");

    await fileWritesSettled(page);
    const file = JSON.parse(readFileSync(join(host.dir, SAVE_FILE_NAME), "utf8"));
    assert.deepEqual(file.treasureVault.map((entry) => entry.id), [made.id], "the save file holds the vault");
    assert.ok(file.characters[0].inventory.some((carried) => carried.name === "Moonbite"), "and the handed-out treasure");

    await page.reload();
    await page.waitForSelector('[aria-label="Current hit points"]');
    await openVault(page);
    await page.locator(".treasure-title", { hasText: "Lantern of the Last Watch" }).waitFor();
    await page.locator(`[data-vault-entry="${made.id}"]`).waitFor();
    assert.ok((await inventoryOf(page)).some((carried) => carried.name === "Moonbite"));
    assert.deepEqual(pageErrors, []);
  });
});

// A treasure with every part shown, under a name far longer than any screen.
const longNamed = {
  id: "k3x9q2a",
  name: "Titan's Swift Stalwart Sage's Seer's Resplendent Blade of the Moon, Erosion, Dread and Exorcism".repeat(2),
  itemType: "Wielded",
  baseType: "Longsword",
  coreName: "Blade",
  prefixes: [],
  suffixes: [],
  effects: ["All magical weapons inflict Silver damage.", "+1 damage on a Success or Critical"],
  negativeEffects: ["Causes Bleeding"],
  valueText: "",
  styleCondition: "Dusty",
  styleOrigin: "Dwarven",
  styleAge: "100–600 years",
  classRequirement: "",
  rollLog: [{ tableName: "Table A (Item Type)", rollType: "1d6", rolledValue: 1, rollRolls: [1], outcome: "Rolled 1 -> Wielded" }],
  timestamp: "2026-01-01T00:00:00.000Z",
  lore: "Forged for a miner-king who never saw the surface.",
};

// Wondrous treasures kept from before their names carried their objects.
const wondrous = (id, line) => ({ ...longNamed, id, name: "Artifact", itemType: "Wondrous", baseType: "Wondrous item", coreName: "Artifact",
  effects: [`Wondrous effect: ${line}`, "Activating the effects of a wondrous item requires an Action."], negativeEffects: [], rollLog: [] });
const WONDROUS = [wondrous("w1", "Magic rope: thirty feet of silken cord."), wondrous("w2", "Bottled cloud: uncorked under the sky, it brings rain (1 use).")];

describe("treasure page on every screen", () => {
  for (const [name, viewport] of [["desktop", { width: 1400, height: 900 }], ["phone", { width: 390, height: 844 }]]) {
    test(`it passes the accessibility audit and never widens the page (${name})`, async (t) => {
      const session = await open(t, { save: { ...save, treasureVault: [longNamed, { ...longNamed, id: "b2", name: "Coins" }, ...WONDROUS] } });
      const { page } = session;
      await page.setViewportSize(viewport);
      await page.waitForSelector('[aria-label="Current hit points"]');
      await openVault(page);
      await button(page, "▸ 🎲 Roll Audit (1)").click();
      await addToolScript(page, AXE_SCRIPT);
      const audit = () =>
        page.evaluate(async () => {
          const { violations } = await globalThis.axe.run(document, { resultTypes: ["violations"] });
          return violations.filter((v) => v.impact === "serious" || v.impact === "critical").map((v) => `${v.id}: ${v.nodes[0].target.join(" ")}`);
        });
      assert.deepEqual(await audit(), []);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth), 0);
      const titles = await page.locator(".treasure-ledger-title").allTextContents();
      assert.deepEqual(titles.slice(2), ["Magic Rope", "Bottled Cloud"], "wondrous entries are told apart");
      await screenshot(page, `treasure-${name}`);
      await button(page, "＋ Create Item").click();
      await page.getByRole("dialog", { name: "Create Item by Hand" }).waitFor();
      assert.deepEqual(await audit(), []);
    });
  }
});

// A vault long enough that the ledger draws only a window of its rows.
const hundred = Array.from({ length: 100 }, (_, i) => ({
  ...longNamed,
  id: `v${String(i).padStart(3, "0")}`,
  name: `Ledger treasure ${i}`,
}));

describe("a long vault ledger", () => {
  for (const [name, viewport] of [["desktop", { width: 1400, height: 900 }], ["phone", { width: 390, height: 844 }]]) {
    test(`scrolled to row 60 it shows its rows again on return, and a pick brings the treasure into sight (${name})`, async (t) => {
      const { page } = await open(t, { save: { ...save, treasureVault: hundred } });
      await page.setViewportSize(viewport);
      await page.waitForSelector('[aria-label="Current hit points"]');
      await openVault(page);
      const list = page.locator("[data-ledger-list]");
      await list.evaluate((element) => {
        element.scrollTop = 60 * 56;
      });
      await page.locator('[data-vault-entry="v060"]').waitFor();
      await button(page.locator("header.sticky"), "Character Sheet").first().click();
      await page.waitForSelector('[aria-label="Current hit points"]');
      await openVault(page);
      // Rows in sight of the list's own box: none means the list scrolled away from its rows.
      const inSight = () =>
        list.evaluate((element) => {
          const box = element.getBoundingClientRect();
          return [...element.querySelectorAll("[data-vault-entry]")]
            .filter((row) => {
              const r = row.getBoundingClientRect();
              return r.bottom > box.top && r.top < box.bottom;
            })
            .map((row) => row.getAttribute("data-vault-entry"));
        });
      const shown = await inSight();
      assert.ok(shown.includes("v060"), `row 60 is in sight again, not ${JSON.stringify(shown)}`);
      assert.equal(await list.evaluate((element) => element.scrollTop), 60 * 56);

      await page.locator('[data-vault-entry="v062"]').scrollIntoViewIfNeeded();
      await page.locator('[data-vault-entry="v062"]').click();
      await page.locator(".treasure-title", { hasText: "Ledger treasure 62" }).waitFor();
      const title = await page.locator(".treasure-title").evaluate((element) => {
        const box = element.getBoundingClientRect();
        const header = document.querySelector("header.sticky").getBoundingClientRect().bottom;
        return { top: box.top, bottom: box.bottom, header, height: innerHeight };
      });
      assert.ok(title.top >= title.header && title.bottom <= title.height, `the picked treasure's title is in sight: ${JSON.stringify(title)}`);
      await screenshot(page, `treasure-ledger-pick-${name}`);
    });
  }
});
