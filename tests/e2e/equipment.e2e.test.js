// Gear in the browser against the real host: buying a sword and a shield, equipping both, Defense
// and the attacks panel following, an attack rolled with advantage, an item sent to the party
// vault, and all of it still there after a reload. Screenshots go to build/e2e-artifacts/.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { screenshot, useCompanion } from "./support/fixture.mjs";
import { nextDice, openSheet, saveOf } from "./support/play.mjs";
import { SAVE_FILE_NAME } from "./support/host.mjs";
import { storedCopy } from "./support/localCopy.mjs";

const open = useCompanion();

const LEVELS = { Cleric: 0, Diplomatic: 0, Fighter: 1, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0 };

// A fighter fresh off the boat: a purse of coins, a rope, bare hands.
const maren = {
  id: "char_1730000000000_mrn1",
  name: "Maren Stormrider",
  playerName: "Player 1",
  race: "Human",
  totalLevel: 1,
  classLevels: LEVELS,
  attributes: { STR: 4, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 1 },
  currentHp: 9,
  focus: 1,
  coins: 100,
  socialLevel: 1,
  skills: [],
  inventory: [{ id: "inv_rope", name: "Rope (50 ft.)", quantity: 1, category: "Gear", valueInCoins: 5, shopD66: 16 }],
  equippedItems: [],
  attacks: [
    {
      id: "attack_unarmed",
      name: "Bare hands (Fists / Kicks)",
      attribute: "STR",
      damageType: "Normal (Silver on Crit)",
      special: "Unarmed strike with fists, elbows, knees or kicks",
      isMelee: true,
      weaponCategory: "bare-hands",
    },
  ],
  activeConditions: [],
  followers: [],
};

const save = saveOf(maren);

const play = (t) => openSheet(open, t, { save });

const button = (scope, name) => scope.getByRole("button", { name, exact: true });
const shop = (page) => page.getByRole("dialog", { name: "Shop & Inventory" });
const ware = (page, name) => shop(page).locator(`li[data-ware="${name}"]`);
const carried = (page, name) => shop(page).locator(`li[data-item="${name}"]`);
const defense = (page) => page.locator('[aria-label="Defense"] span').first().textContent().then(Number);
const purse = (page) => shop(page).getByLabel("Coins in purse").textContent().then((text) => Number(text.replace(/\D/g, "")));
const storedVault = async (page) => (await storedCopy(page)).vault;
const fileWritesSettled = (page) =>
  page.evaluate(async () => (await import("/app/utils/storage.js")).whenSaveFileSettled());

async function openShop(page) {
  await button(page.locator("header"), "Shop & Gear").click();
  await shop(page).waitFor();
  await page.waitForFunction(() => Boolean(document.activeElement?.closest('[role="dialog"]')));
}

describe("equipment", () => {
  test("buy, equip, fight, send to the vault, reload: everything stays", async (t) => {
    const { page, host, pageErrors } = await play(t);
    assert.equal(await defense(page), 0);

    await openShop(page);
    await shop(page).getByRole("tab", { name: "Shop" }).click();
    await button(ware(page, "Longsword"), "Buy").click();
    await button(ware(page, "Round shield"), "Buy").click();
    assert.equal(await purse(page), 77, "15 for the sword and 8 for the shield");
    await shop(page).getByText("Bought Round shield for 8 coins.").waitFor();

    // A quantity typed wrong changes nothing.
    await shop(page).getByLabel("Quantity to buy").fill("-2");
    await button(ware(page, "Torch"), "Buy").click();
    await page.waitForTimeout(100);
    assert.equal(await purse(page), 77);
    await shop(page).getByLabel("Quantity to buy").fill("1");
    await screenshot(page, "equipment-shop");

    await shop(page).getByRole("tab", { name: "Inventory" }).click();
    await button(carried(page, "Longsword"), "Equip").click();
    await button(carried(page, "Round shield"), "Equip").click();
    await carried(page, "Longsword").getByText("Main hand", { exact: true }).waitFor();
    await carried(page, "Round shield").getByText("Off hand", { exact: true }).waitFor();
    await screenshot(page, "equipment-inventory");

    await page.keyboard.press("Escape");
    await shop(page).waitFor({ state: "detached" });
    assert.equal(await defense(page), 1, "the shield held in the off hand gives Defense 1");
    const sword = page.locator('li[data-attack="Longsword"]');
    await sword.getByText("Main hand", { exact: true }).waitFor();
    await sword.getByText("Damage: Normal (Silver on Crit)", { exact: false }).waitFor();

    // An attack with advantage whose first die fails is rerolled in the dice roller.
    await nextDice(page, [6, 2]);
    await button(sword, "Advantage").click();
    await page.getByText("★ Advantage: first roll failed, rerolled").waitFor();
    const roller = page.getByRole("dialog", { name: "Dice Roller" });
    await roller.getByText("Longsword attack (STR 4)").first().waitFor();
    await roller.getByText(/Damage: Normal \(Silver on Crit\)\./).first().waitFor();
    await screenshot(page, "equipment-attack-roll");
    await page.getByLabel("Close dice roller").click();

    // The rope goes to the party vault.
    await openShop(page);
    await button(carried(page, "Rope (50 ft.)"), "Move to Vault").click();
    await shop(page).getByText("Rope (50 ft.) is now in the party vault.").waitFor();
    assert.equal(await carried(page, "Rope (50 ft.)").count(), 0);
    const vault = await storedVault(page);
    assert.equal(vault.length, 1);
    assert.match(vault[0].id, /^vault_from_inventory_/);
    assert.equal(vault[0].name, "Rope (50 ft.)");
    assert.equal(vault[0].manual, true);
    assert.equal(vault[0].movedFromInventory, true);

    await fileWritesSettled(page);
    const file = JSON.parse(readFileSync(join(host.dir, SAVE_FILE_NAME), "utf8"));
    assert.equal(file.treasureVault[0].id, vault[0].id, "the vault reached the save file");

    await page.reload();
    await page.waitForSelector('[aria-label="Current hit points"]');
    assert.equal(await defense(page), 1);
    await page.locator('li[data-attack="Longsword"]').getByText("Main hand", { exact: true }).waitFor();
    await openShop(page);
    assert.equal(await purse(page), 77);
    await carried(page, "Round shield").getByText("Off hand", { exact: true }).waitFor();
    assert.equal((await storedVault(page))[0].id, vault[0].id);

    // Taking the shield off gives its Defense back.
    await button(carried(page, "Round shield"), "Unequip").click();
    await button(shop(page), "Close shop and inventory").click();
    assert.equal(await defense(page), 0);
    assert.deepEqual(pageErrors, []);
  });
});
