// Skills used from the sheet in the browser against the real host: a Warlock summons an imp and
// sacrifices it for its boon, a Monk meditates to recharge a skill, a Cleric's Cure wounds heals
// and the heal shows in the dice roller's log, a Fighter's Archery shoots with the held bow.
// Screenshots go to build/e2e-artifacts/.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { screenshot, useCompanion } from "./support/fixture.mjs";
import { nextDice, openSheet, saveOf } from "./support/play.mjs";
import { storedCopy, waitForCopy } from "./support/localCopy.mjs";

const open = useCompanion();

const levels = (own) => ({ Cleric: 0, Diplomatic: 0, Fighter: 0, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0, ...own });
const BARE_HANDS = {
  id: "attack_unarmed", name: "Bare hands (Fists / Kicks)", attribute: "STR", damageType: "Normal (Silver on Crit)",
  special: "Unarmed strike with fists, elbows, knees or kicks", isMelee: true, weaponCategory: "bare-hands",
};

function hero(id, name, members) {
  return {
    id, name, playerName: "Player 1", race: "Human", totalLevel: 2,
    attributes: { STR: 3, DEX: 3, CON: 3, INT: 3, WIS: 3, CHA: 3 },
    currentHp: 6, focus: 2, coins: 10, socialLevel: 1,
    inventory: [], equippedItems: [], attacks: [BARE_HANDS], activeConditions: [], followers: [],
    ...members,
  };
}

const skill = (id, name, className, typeTags, description, extra = {}) =>
  ({ id, name, className, typeTags, description, origin: "Class", exhausted: false, ...extra });

const play = (t, character) => openSheet(open, t, { save: saveOf(character) });

const row = (page, id) => page.locator(`li[data-skill-id="${id}"]`);
const stored = async (page, id) => (await storedCopy(page)).characters.find((c) => c.id === id);
// The faces given, then the page's own generator; roll ids take a fraction too.

describe("skills on the sheet", () => {
  test("a Warlock summons an imp and sacrifices it for its boon", async (t) => {
    const warlock = hero("char_1730000000000_wrl1", "Ysolde Ashveil", {
      classLevels: levels({ Warlock: 2 }),
      skills: [
        skill("warlock_summon_imp_1", "Summon Evenfall Imp", "Warlock", ["Rest"], "Call an imp from the Evenfall to serve you."),
        skill("warlock_sacrifice_1", "Sacrifice", "Warlock", ["Rest"], "Sacrifice an active Evenfall servant to gain its boon until your next long rest."),
      ],
    });
    const { page } = await play(t, warlock);
    await row(page, "warlock_summon_imp_1").getByRole("checkbox").click();
    await waitForCopy(page, (copy) => copy.characters[0].followers.some((f) => f.baseName === "Evenfall Imp"));

    await row(page, "warlock_sacrifice_1").getByRole("button", { name: "Actions" }).click();
    await row(page, "warlock_sacrifice_1").getByRole("menuitem", { name: "Use" }).click();
    await page.getByText("Sacrifice — Evenfall Imp: Firebolt +1 damage; Immune to Fire damage").first().waitFor();
    await screenshot(page, "skills-warlock-sacrifice");
    const after = await stored(page, warlock.id);
    assert.equal(after.followers.some((f) => f.baseName === "Evenfall Imp"), false);
    assert.equal(after.focus, 1, "the sacrifice costs its 1 Focus");
    assert.equal(after.skills.find((s) => s.name === "Summon Evenfall Imp").exhausted, true);
  });

  test("a skill used by its box has the same use in its menu, and the box says what ticking it does", async (t) => {
    const warlock = hero("char_1730000000000_wrl2", "Corvin Blackmere", {
      classLevels: levels({ Warlock: 2 }),
      skills: [skill("warlock_masochism_1", "Masochism", "Warlock", ["Rest"], "Turn pain into power: take 1d6 True damage, recover 1d6 Focus (up to your maximum) and become Pained.")],
    });
    const { page, pageErrors } = await play(t, warlock);
    const masochism = row(page, "warlock_masochism_1");
    const box = masochism.getByRole("checkbox", { name: "Use Masochism: take 1d6 True damage, recover 1d6 Focus and become Pained" });
    await box.waitFor();
    assert.equal(await box.isChecked(), false);
    await masochism.getByRole("button", { name: "Actions" }).click();
    const use = masochism.getByRole("menuitem", { name: "Use (take 1d6 True damage, recover 1d6 Focus and become Pained)" });
    await use.waitFor();
    await page.setViewportSize({ width: 390, height: 844 });
    await masochism.scrollIntoViewIfNeeded();
    await screenshot(page, "skills-box-use-menu-390");
    await page.setViewportSize({ width: 1400, height: 900 });
    await nextDice(page, [2, 3]);
    await page.keyboard.press("Enter");
    await waitForCopy(page, (copy) => copy.characters[0].skills[0].exhausted === true);
    const after = await stored(page, warlock.id);
    assert.deepEqual([after.currentHp, after.focus, after.activeConditions.includes("Pained")], [4, 5, true]);
    await masochism.getByRole("checkbox", { name: "Mark Masochism ready" }).waitFor();
    await screenshot(page, "skills-box-use-done-1400");
    assert.deepEqual(pageErrors, []);
  });

  test("a Monk meditates to recharge an exhausted Monk skill", async (t) => {
    const monk = hero("char_1730000000000_mnk1", "Tobin Reedwater", {
      classLevels: levels({ Monk: 2 }),
      skills: [
        skill("monk_meditation_1", "Meditation", "Monk", ["Rest"], "Sit in stillness for a moment: recharge one exhausted Monk skill or recover 2 Focus."),
        skill("monk_iron_body_1", "Iron body", "Monk", ["Rest"], "Harden your body like iron: your Defense becomes 5 until the end of the encounter.", { exhausted: true, focusCost: 1 }),
      ],
    });
    const { page, dialogs } = await play(t, monk);
    await row(page, "monk_meditation_1").getByRole("checkbox").click();
    await waitForCopy(page, (copy) => copy.characters[0].skills.find((s) => s.name === "Iron body").exhausted === false);
    assert.match(dialogs[0], /^prompt: Meditation:\n1\. Recharge one exhausted Monk skill/);
    assert.match(dialogs[1], /^prompt: Choose a Monk skill to recharge:\n1\. Iron body$/);
    const after = await stored(page, monk.id);
    assert.equal(after.skills.find((s) => s.name === "Meditation").exhausted, true);
    await screenshot(page, "skills-monk-meditation");
  });

  test("a Cleric's Cure wounds succeeds and its heal shows in the roll log", async (t) => {
    const cleric = hero("char_1730000000000_clr1", "Sister Maelis", {
      classLevels: levels({ Cleric: 2 }),
      skills: [
        skill("cleric_cure_wounds_1", "Cure wounds", "Cleric", ["Fail", "Spell"],
          "Lay your hands on a wounded creature and make a WIS test. On a success it recovers HP equal to the roll result plus your WIS.", { focusCost: 1 }),
      ],
    });
    const { page } = await play(t, cleric);
    await nextDice(page, [2, 1, 1]);
    await row(page, "cleric_cure_wounds_1").getByRole("button", { name: "Actions" }).click();
    await page.getByRole("menuitem", { name: "Test: Normal" }).click();
    const roller = page.getByRole("dialog", { name: "Dice Roller" });
    await roller.getByText("Cure wounds — HP healed").first().waitFor();
    await roller.getByText("Heals 5 HP (2 roll + 3 WIS).").first().waitFor();
    await screenshot(page, "skills-cleric-cure-wounds");
  });

  test("a Fighter's Archery shoots with the held bow", async (t) => {
    const bow = {
      id: "att_bow", name: "Longbow", attribute: "DEX", damageType: "Normal (Silver on Crit)", special: "", isMelee: false,
      weaponCategory: "two-handed-ranged", sourceInventoryItemId: "inv_bow", sourceEquippedItemId: "eq_bow",
    };
    const fighter = hero("char_1730000000000_ftr1", "Garrick Holt", {
      classLevels: levels({ Fighter: 2 }),
      inventory: [{ id: "inv_bow", name: "Longbow", quantity: 1, category: "Weapon" }],
      equippedItems: [{ id: "eq_bow", name: "Longbow", category: "Weapon", inventoryItemId: "inv_bow", attackId: "att_bow", effect: "" }],
      attacks: [BARE_HANDS, bow],
      mainHandAttackId: "att_bow",
      skills: [
        skill("fighter_archery_1", "Archery", "Fighter", ["Focus"], "Spend 1 Focus to take careful aim and make a ranged attack that deals 1 extra damage on a hit.", { focusCost: 1 }),
      ],
    });
    const { page } = await play(t, fighter);
    await nextDice(page, [2, 1]);
    await row(page, "fighter_archery_1").getByRole("button", { name: "Actions" }).click();
    await page.getByRole("menuitem", { name: "Ranged attack · Longbow: Normal" }).click();
    const roller = page.getByRole("dialog", { name: "Dice Roller" });
    await roller.getByText("Longbow attack (DEX 3)").first().waitFor();
    await roller.getByText(/Archery \+ Longbow/).first().waitFor();
    await screenshot(page, "skills-fighter-archery");
    await waitForCopy(page, (copy) => copy.characters[0].focus === 1);
  });

  test("a Human's Adaptable pick saved with a racial name is the Fighter's Parry again, with its actions", async (t) => {
    const parry = skill("fighter_parry_1730000000000", "Parry", "Fighter", ["Focus"],
      "When a creature attacks you in melee, spend 1 Focus to parry with a melee attack of your own: if it hits, the enemy's attack deals you no damage.",
      { focusCost: 1, origin: "Race", displayName: "Parry (Human)", raceSource: "Human" });
    const fighter = hero("char_1730000000000_hum1", "Corwin Vale", {
      classLevels: levels({ Fighter: 1 }), totalLevel: 1, humanAdaptableChoice: "extraSkill", skills: [parry],
    });
    const { page, pageErrors } = await play(t, fighter);
    const parryRow = row(page, "fighter_parry_1730000000000");
    await parryRow.waitFor();
    assert.equal(await parryRow.getByText("Parry (Human)").count(), 0);
    // A critical would earn the spent Focus straight back: the die misses (5 > STR 3), no reroll.
    await nextDice(page, [5]);
    await parryRow.getByRole("button", { name: "Actions" }).click();
    const attack = page.getByRole("menuitem", { name: /Bare hands/ }).first();
    await attack.waitFor();
    await screenshot(page, "skills-human-adaptable-parry");
    await attack.click();
    await page.getByRole("dialog", { name: "Dice Roller" }).waitFor();
    await waitForCopy(page, (copy) => copy.characters[0].focus === 1);
    const saved = (await stored(page, fighter.id)).skills.find((s) => s.name === "Parry");
    assert.deepEqual([saved.origin, saved.displayName, saved.raceSource], ["Race", undefined, undefined]);
    assert.deepEqual(pageErrors, []);
  });

  test("a Wizard summons a skeleton from its stat block on the sheet's Followers panel", async (t) => {
    const wizard = hero("char_1730000000000_wiz1", "Morwen Ashgrave", {
      classLevels: levels({ Wizard: 2 }), evenfallRosterMigrated: true,
      skills: [skill("wizard_create_undead_1", "Create undead", "Wizard", ["Rest"], "Raise a skeleton or a zombie that serves you until destroyed.")],
    });
    const { page, pageErrors } = await play(t, wizard);
    const skeleton = page.locator('[data-stat-block="summon_skeleton"]');
    await skeleton.getByText("[M] 2, [R] 2").waitFor();
    await page.locator('[data-stat-block="summon_zombie"]').waitFor();
    await skeleton.scrollIntoViewIfNeeded();
    await page.setViewportSize({ width: 1400, height: 900 });
    await screenshot(page, "followers-summonable-1400");
    await page.setViewportSize({ width: 390, height: 844 });
    await skeleton.scrollIntoViewIfNeeded();
    await screenshot(page, "followers-summonable-390");
    await skeleton.getByRole("button", { name: "Summon" }).click();
    await waitForCopy(page, (copy) => copy.characters[0].followers.length === 1);
    const [follower] = (await stored(page, wizard.id)).followers;
    assert.match(follower.id, /^follower_\d{13}_[0-9a-z]{3}$/);
    assert.deepEqual([follower.baseName, follower.type, follower.maxHp, follower.source], ["Skeleton", "undead", 4, "Wizard · Create undead"]);
    const summoned = page.locator(`[data-stat-block="${follower.id}"]`);
    await summoned.getByText("In play").waitFor();
    assert.equal(await page.locator('[data-stat-block="summon_skeleton"]').count(), 0);
    assert.deepEqual(pageErrors, []);
  });

  test("a Druid in Bear form: the Defense line names the form, and the claws and bite are the one attack", async (t) => {
    const druid = hero("char_1730000000000_drd1", "Oona Fernhollow", {
      classLevels: levels({ Fighter: 1, Wizard: 1 }), specialization: "Druid", defense: 3,
      attacks: [BARE_HANDS, { id: "att_axe", name: "Hand axe", attribute: "STR", isMelee: true, weaponCategory: "one-handed-melee" }],
      skills: [skill("druid_wild_shape", "Wild shape", "Druid", ["Focus"], "Spend 1 Focus to take the shape of a beast.")],
      wildShape: {
        isActive: true, formId: "bear", formName: "Bear", features: ["defense", "strength"], since: 1,
        effectTexts: ["Bear form: thick hide and fur (Defense 3)", "Bear form: STR +1", "Bear form: claws and bite are a melee attack with STR dealing Normal damage"],
      },
    });
    const { page, pageErrors } = await play(t, druid);
    await page.getByText("Defense from Bear form: 3 (gear gives none in this form)").waitFor();
    const attacks = page.locator("li[data-attack]");
    assert.deepEqual(await attacks.evaluateAll((items) => items.map((item) => item.dataset.attack)), ["Claws and bite (Bear form)"]);
    await attacks.first().scrollIntoViewIfNeeded();
    await screenshot(page, "wild-shape-bear-1400");
    await nextDice(page, [3]);
    await attacks.first().getByRole("button", { name: "Normal" }).click();
    await page.getByRole("dialog", { name: "Dice Roller" }).getByText(/Claws and bite \(Bear form\) attack/).first().waitFor();
    assert.deepEqual(pageErrors, []);
  });
});
