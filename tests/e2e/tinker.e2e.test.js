// A Tinker and a Druid played in the browser against the real host: building a gadget with a
// folding shield and a flaming weapon, deploying it, Defense and the shield attack following,
// the element switched on and an attack rolled with it; a Druid taking a beast's shape and
// reverting; and all of it still there after a reload. A trickster's mine and mist images counted
// under their skills, and the Gadgets dialog held and left by keyboard, again and again.
// Screenshots go to build/e2e-artifacts/.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { screenshot, useCompanion } from "./support/fixture.mjs";
import { nextDice, openSheet, saveOf } from "./support/play.mjs";
import { storedCopy, waitForCopy } from "./support/localCopy.mjs";

const open = useCompanion();

const levels = (own) => ({ Cleric: 0, Diplomatic: 0, Fighter: 0, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0, ...own });
const skill = (id, name, className, typeTags = ["Passive"], extra = {}) => ({ id, name, className, typeTags, origin: "Class", exhausted: false, description: `${name}.`, ...extra });
const UNARMED = {
  id: "attack_unarmed", name: "Bare hands (Fists / Kicks)", attribute: "STR", damageType: "Normal (Silver on Crit)",
  special: "Unarmed strike with fists, elbows, knees or kicks", isMelee: true, weaponCategory: "bare-hands",
};

const brassa = {
  id: "char_1730000000000_tnk1",
  name: "Brassa Cogwright",
  playerName: "Player 1",
  race: "Human",
  totalLevel: 3,
  classLevels: levels({ Tinker: 3 }),
  attributes: { STR: 4, DEX: 3, CON: 3, INT: 4, WIS: 2, CHA: 1 },
  currentHp: 12,
  focus: 2,
  coins: 40,
  socialLevel: 1,
  skills: [
    skill("tinker_gadgeteer", "Gadgeteer", "Tinker"),
    skill("tinker_mechling", "Mechling Companion", "Tinker"),
    skill("tinker_defensive", "Defensive Functions", "Tinker"),
    skill("tinker_elemental_fire", "Fire Functions", "Tinker"),
  ],
  gadgets: [],
  mechling: { name: "Mechling", upgrades: [], currentHp: 7, maxHp: 7, defense: 0, meleeAttack: 2, dealsSilver: false },
  inventory: [],
  equippedItems: [],
  attacks: [UNARMED],
  activeConditions: [],
  followers: [],
};

const sylva = {
  id: "char_1730000000000_drd1",
  name: "Sylva Thornroot",
  playerName: "Player 1",
  race: "Elf",
  totalLevel: 4,
  classLevels: levels({ Cleric: 2, Wizard: 2 }),
  specialization: "Druid",
  attributes: { STR: 2, DEX: 3, CON: 3, INT: 3, WIS: 4, CHA: 2 },
  currentHp: 10,
  focus: 3,
  coins: 20,
  socialLevel: 1,
  skills: [skill("spec_druid_wild_shape_1", "Wild shape", undefined, ["Focus"], { origin: "Specialization", focusCost: 1 })],
  inventory: [],
  equippedItems: [],
  attacks: [UNARMED],
  activeConditions: [],
  followers: [],
};

const trickster = {
  ...brassa,
  id: "char_1730000000000_tnk2",
  name: "Pell Quickfuse",
  skills: [
    skill("tinker_gadgeteer", "Gadgeteer", "Tinker"),
    skill("tinker_mine", "Mine Functions", "Tinker"),
    skill("tinker_optical", "Optical Functions", "Tinker"),
  ],
};

const play = (t, character) => openSheet(open, t, { save: saveOf(character) });

const button = (scope, name) => scope.getByRole("button", { name, exact: true });
const defense = (page) => page.locator('[aria-label="Defense"] span').first().textContent().then(Number);
const gadgets = (page) => page.getByRole("dialog", { name: "Gadgets" });
const stored = async (page) => (await storedCopy(page)).characters[0];

describe("tinker gadgets and wild shape", () => {
  test("a Tinker builds and deploys a gadget, switches its element on and strikes with it; a reload keeps it", async (t) => {
    const { page, pageErrors } = await play(t, brassa);
    assert.equal(await defense(page), 0);

    await button(page, "Gadgets").click();
    await gadgets(page).waitFor();
    await button(gadgets(page), "Build new gadget").click();
    const editor = page.getByRole("dialog", { name: "Build a gadget" });
    await editor.getByLabel("Gadget name").fill("Emberguard");
    for (const name of ["Tinker's weapon (complexity 2)", "Folding shield (complexity 2)", "Flaming weapon (complexity 2)"]) {
      await editor.getByText(name, { exact: true }).click();
    }
    await editor.getByText("Complexity 6 of 6 · 3 of 3 functions").waitFor();
    await button(editor, "Build gadget").click();

    const card = gadgets(page).locator('li[data-gadget="Emberguard"]');
    await card.getByText("Folded away", { exact: true }).waitFor();
    assert.equal(await page.locator('li[data-attack="Folding Shield (Emberguard)"]').count(), 0, "no shield while folded away");
    await button(card, "Flaming weapon: off").click();
    await page.waitForTimeout(100);
    assert.equal(await button(card, "Flaming weapon: off").count(), 1, "the element needs the gadget deployed");

    await button(card, "Deploy").click();
    await card.getByText("Deployed", { exact: true }).waitFor();
    await button(card, "Flaming weapon: off").click();
    await button(card, "Flaming weapon: on").waitFor();
    await screenshot(page, "tinker-gadgets");
    await page.keyboard.press("Escape");
    await gadgets(page).waitFor({ state: "detached" });

    assert.equal(await defense(page), 1, "the folding shield in the off hand");
    await page.locator('li[data-attack="Folding Shield (Emberguard)"]').waitFor();
    const blade = page.locator('li[data-attack="Emberguard (blade)"]');
    await blade.getByText("Damage: Normal/Fire", { exact: false }).waitFor();
    await page.getByText("Flaming weapon: Emberguard", { exact: true }).first().waitFor();

    await nextDice(page, [2]);
    await button(blade, "Normal").click();
    const roller = page.getByRole("dialog", { name: "Dice Roller" });
    await roller.getByText(/Damage dealt: 3 Normal\/Fire \(2 roll \+1\)\./).first().waitFor();
    await screenshot(page, "tinker-element-roll");
    await page.getByLabel("Close dice roller").click();

    await page.reload();
    await page.waitForSelector('[aria-label="Current hit points"]');
    assert.equal(await defense(page), 1);
    await page.locator('li[data-attack="Emberguard (blade)"]').getByText("Damage: Normal/Fire", { exact: false }).waitFor();
    const record = await stored(page);
    assert.deepEqual(
      [record.gadgets[0].name, record.gadgets[0].deployed, record.gadgets[0].activeElementalFunction, record.offHandAttackId],
      ["Emberguard", true, "flaming_weapon", `shield:eq_foldshield_${record.gadgets[0].id}`],
    );

    // The mechling's workbench: an upgrade installed shows in its stats.
    await button(page, "Mechling").click();
    const bench = page.getByRole("dialog", { name: "Mechling" });
    await bench.getByLabel("Upgrade to install").selectOption("Plating");
    await button(bench, "Install").click();
    await bench.getByText("Plating", { exact: true }).waitFor();
    await screenshot(page, "tinker-mechling");
    await page.keyboard.press("Escape");
    assert.equal((await stored(page)).mechling.defense, 1);
    assert.deepEqual(pageErrors, []);
  });

  test("a Druid takes a bear's shape and reverts; the form survives a reload", async (t) => {
    const { page, pageErrors } = await play(t, sylva);
    const row = page.locator('[data-skill="Wild shape"]');
    await button(row, "Actions").click();
    await row.getByRole("menuitem", { name: "Transform", exact: true }).click();
    const dialog = page.getByRole("dialog", { name: "Wild shape" });
    await dialog.getByText("Bear", { exact: true }).click();
    await button(dialog, "Transform into a Bear (1 Focus)").click();
    await dialog.waitFor({ state: "detached" });
    assert.equal(await defense(page), 3, "a bear's hide");
    await page.getByText("Wild shape: Bear", { exact: true }).waitFor();
    await screenshot(page, "druid-bear");

    await page.reload();
    await page.waitForSelector('[aria-label="Current hit points"]');
    assert.equal(await defense(page), 3);
    assert.equal((await stored(page)).focus, 2, "transforming cost 1 Focus");
    await button(page, "Revert (Movement)").click();
    await page.getByText("Wild shape: Bear", { exact: true }).waitFor({ state: "detached" });
    assert.equal(await defense(page), 0);
    assert.equal((await stored(page)).wildShape, null);
    assert.deepEqual(pageErrors, []);
  });

  test("a mine and mist images are counted under their skills; the Gadgets dialog is held and left by keyboard", async (t) => {
    const { page, pageErrors, dialogs } = await play(t, trickster);
    const focused = () => page.evaluate(() => document.activeElement?.closest("[data-dialog]")?.dataset.dialog ?? document.activeElement?.textContent);
    for (const time of ["first", "second"]) {
      await button(page, "Gadgets").focus();
      await page.keyboard.press("Enter");
      await gadgets(page).waitFor();
      assert.equal(await focused(), "gadgets", `${time} time: the dialog takes the focus`);
      await page.keyboard.press("Escape");
      await gadgets(page).waitFor({ state: "detached" });
      assert.match(await focused(), /^\W*Gadgets$/, `${time} time: the focus is back on its button`);
    }

    await button(page, "Gadgets").click();
    await button(gadgets(page), "Build new gadget").click();
    const editor = page.getByRole("dialog", { name: "Build a gadget" });
    await editor.getByLabel("Gadget name").fill("Trickbox");
    for (const name of ["Explosive mine (complexity 2)", "Mist image (complexity 2)"]) await editor.getByText(name, { exact: true }).click();
    await button(editor, "Build gadget").click();
    await gadgets(page).locator('li[data-gadget="Trickbox"]').waitFor();
    await page.keyboard.press("Escape");

    for (const name of ["Explosive mine", "Mist image"]) {
      const row = page.locator(`li[data-skill="${name}"]`);
      await button(row, "Actions").click();
      await row.getByRole("menuitem", { name: "Use", exact: true }).click();
    }
    const mine = page.locator('li[data-skill="Explosive mine"] [data-gadget-control]');
    const images = page.locator('li[data-skill="Mist image"] [data-gadget-control]');
    await images.getByText("Mist image: 3 images left").waitFor();
    await button(images, "Mist image: one fewer").click();
    await images.getByText("Mist image: 2 images left").waitFor();
    await screenshot(page, "tinker-counters");

    await page.reload();
    await page.waitForSelector('[aria-label="Current hit points"]');
    await images.getByText("Mist image: 2 images left").waitFor();
    await nextDice(page, [4]);
    await button(mine, "Explode mine").click();
    await page.locator('[data-dialog="dice-roller"]').getByText("The mine explodes: 4 Fire damage to every creature within 1 space.").first().waitFor();
    await mine.waitFor({ state: "detached" });
    assert.deepEqual((await stored(page)).gadgets.find((g) => g.name === "Trickbox").counters, { mist_image: 2 });
    assert.equal(dialogs.length, 2, "each use told what it did");
    assert.deepEqual(pageErrors, []);
  });
});
