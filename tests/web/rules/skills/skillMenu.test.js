import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { buildSkillActions } from "../../../../web/src/rules/skills/actions/menu.js";
import { actionDisabledReason, DISABLED_REASONS } from "../../../../web/src/rules/skills/actions/disabled.js";
import { exhaustBoxName } from "../../../../web/src/rules/skills/exhaustBox.js";
import { makeCharacter } from "../../fixtures/characters.js";

const BARE = { id: "unarmed", name: "Bare hands", weaponCategory: "bare-hands", attribute: "STR", isMelee: true };
const BOW = { id: "bow", name: "Longbow", isMelee: false, attribute: "DEX", weaponCategory: "two-handed-ranged" };
const SWORD = { id: "sword", name: "Short sword", isMelee: true, attribute: "STR", weaponCategory: "one-handed-melee" };
const RAPIER = { id: "rapier", name: "Rapier", isMelee: true, attribute: "DEX", weaponCategory: "one-handed-melee-light" };

const entry = (name, members = {}) => ({ id: `id_${name}`, name, typeTags: ["Passive"], origin: "Class", description: "", exhausted: false, ...members });
const hero = (members = {}) => makeCharacter({ attacks: [BARE, BOW, SWORD, RAPIER], mainHandAttackId: "bow", ...members });
const brief = (actions) => actions.map((a) => [a.kind, a.label, a.cost, ...(a.attribute ? [a.attribute] : [])]);

describe("the skill menu, by its first matching rule", () => {
  const cases = [
    ["Play dead with Dramatic fall is one free use",
      hero({ skills: [entry("Dramatic fall")] }), entry("Play dead", { typeTags: ["Rest"], description: "Make a CHA test to fall down." }),
      [["use", "Use", 0]]],
    ["Play dead without Dramatic fall rolls its own test",
      hero(), entry("Play dead", { typeTags: ["Rest"], description: "Make a CHA test to fall down." }), [["test", "Test", 0, "CHA"]]],
    ["the Arcane battery gadget function is a free use", hero(), entry("Arcane battery", { isGadgetFunction: true, functionId: "arcane_battery" }), [["use", "Use", 0]]],
    ["the Dart amplifier gadget function costs 1", hero(), entry("Dart amplifier", { isGadgetFunction: true, functionId: "dart_amplifier" }), [["use", "Use", 1]]],
    ["the Magineer unlock of the same name has no actions", hero(), entry("Arcane battery", { origin: "Specialization" }), []],
    ["Gadget sacrifice", hero(), entry("Gadget sacrifice"), [["use", "Use", 0]]],
    ["Life unbound", hero(), entry("Life unbound", { typeTags: ["Focus"] }), [["use", "Use", 1]]],
    ["Doomsayer is a free CHA Shadowbolt", hero(), entry("Doomsayer"), [["test", "Shadowbolt", 0, "CHA"]]],
    ["Wild shape transforms for 1", hero(), entry("Wild shape"), [["use", "Transform", 1]]],
    ["Army of one offers four clone damages", hero(), entry("Army of one", { typeTags: ["Rest"] }),
      [["use", "Normal clones", 0], ["use", "Silver clones", 2], ["use", "Elemental clones", 3], ["use", "True clones", 5]]],
    ["a racial trait has no menu actions", hero(), entry("Stoneblood", { origin: "Race", description: "Make a CON test." }), []],
    ["a realigned racial grant uses its class skill's menu", hero({ race: "Eladrin" }),
      entry("Sense aura", { origin: "Race", raceSource: "Eladrin", typeTags: ["Fail", "Spell"], description: "Make a WIS test to sense auras." }),
      [["test", "Test", 0, "WIS"]]],
    ["a Genasi's racial bolt offers only its element", hero({ race: "Genasi" }),
      entry("Elemental bolt", { origin: "Race", raceSource: "Genasi", damageType: "Fire" }), [["test", "Fire", 1, "INT"]]],
    ["another gadget function takes the gadget rules' actions", hero(), entry("Shrapnel burst", { isGadgetFunction: true, functionId: "shrapnel_burst" }),
      [["test", "Shrapnel burst", 0, "DEX"]]],
    ["Archery attacks with the held bow", hero(), entry("Archery", { typeTags: ["Focus"], focusCost: 1 }), [["attack", "Ranged attack · Longbow", 1, "DEX"]]],
    ["Lunge adds one melee attack per attribute", hero({ mainHandAttackId: "sword" }), entry("Lunge", { typeTags: ["Focus"] }),
      [["attack", "Melee attack · Short sword", 1, "STR"], ["attack", "Melee attack · Rapier", 1, "DEX"]]],
    ["Shield mastery rerolls Defense or gives up the shield", hero(), entry("Shield mastery", { typeTags: ["Focus"] }),
      [["defense", "Reroll Defense", 1], ["use", "Sacrifice equipped Shield", 0]]],
    ["Divine Mechling has a TN 3 healing test", hero(), entry("Divine Mechling"), [["tn", "Healing test", 0]]],
    ["Field dressings is one free use", hero(), entry("Field dressings", { typeTags: ["Rest"] }), [["use", "Use (heal 1d6 HP on yourself)", 0]]],
    ["Sacrifice costs 1", hero(), entry("Sacrifice", { typeTags: ["Rest"] }), [["use", "Use", 1]]],
    ["a skill with test options offers them", hero(), entry("Connections", { typeTags: ["Rest"] }),
      [["test", "Connection", 0, "CHA"], ["test", "Impossible", 2, "CHA"]]],
    ["Dragon wave offers six WIS tests", hero(), entry("Dragon wave", { typeTags: ["Focus"] }),
      [1, 2, 3, 4, 5, 6].map((c) => ["test", c === 1 ? "Silver" : `Mixed Silver + ${c - 1}d6`, c, "WIS"])],
    ["a Focus skill's own test costs its focusCost", hero(), entry("Siphon", { typeTags: ["Focus"], focusCost: 2, description: "Make a CHA test." }),
      [["test", "Test", 2, "CHA"]]],
    ["a Rest skill's own test is free", hero(), entry("Bribe", { typeTags: ["Rest"], focusCost: 1, description: "Make a CHA test." }), [["test", "Test", 0, "CHA"]]],
    ["Duelist's test is not offered; its use is", hero(), entry("Duelist", { typeTags: ["Focus"], description: "Make a DEX test." }), [["use", "Use 1 Focus", 1]]],
    ["a Focus skill without a test is one use", hero(), entry("Holy weapon", { typeTags: ["Focus"] }), [["use", "Use", 1]]],
    ["use options replace the test", hero(), entry("Magic sight", { typeTags: ["Focus"], description: "Make an INT test." }),
      [["use", "Darkvision", 1], ["use", "Magesight", 1], ["use", "Truesight", 2]]],
    ["an exhausted skill with flag R can be recharged for its focusCost", hero(),
      entry("Magic dart", { typeTags: ["Fail"], focusCost: 1, exhausted: true, description: "Make an INT test. While exhausted you may spend 1 Focus to recharge it." }),
      [["test", "Test", 0, "INT"], ["recharge", "Recharge", 1]]],
    ["a ready skill with flag R has no recharge", hero(),
      entry("Magic dart", { typeTags: ["Fail"], description: "Make an INT test. You may spend 1 Focus to recharge it." }), [["test", "Test", 0, "INT"]]],
    ["flag C adds a Critical effect", hero(), entry("Firebolt", { typeTags: ["Fail"], description: "Make a CHA test. On a critical you may spend 1 Focus to set the target on fire." }),
      [["test", "Test", 0, "CHA"], ["use", "Critical effect", 1]]],
    ["Fencer recharges Bewilder", hero(), entry("Fencer"), [["rechargeOther", "Recharge Bewilder", 1]]],
    ["Subtle servants recharges Vanish", hero(), entry("Subtle servants"), [["rechargeOther", "Recharge Vanish", 1]]],
    ["the monk rules adjust the list last", hero(), entry("Strike barrage", { typeTags: ["Rest"] }), []],
    ["a skill used by its box offers the same use, its cost named", hero(), entry("Masochism", { typeTags: ["Rest"] }),
      [["box", "Use (take 1d6 True damage, recover 1d6 Focus and become Pained)", 0]]],
    ["a box that only marks adds no use", hero(), entry("Weak point", { typeTags: ["Rest"] }), []],
    ["a brewed Poison offers its doses", hero(), entry("Poison", { typeTags: ["Rest"], exhausted: true, poisonDosesRemaining: 2 }),
      [["box", "Use (brew one dose per Rogue level)", 0], ["dose", "Use a Poison dose", 0]]],
  ];
  for (const [name, character, skill, expected] of cases) {
    test(name, () => assert.deepEqual(brief(buildSkillActions(character, skill)), expected));
  }

  test("an attack keeps the chosen weapon so the roll uses it", () => {
    const [archery] = buildSkillActions(hero(), entry("Archery", { typeTags: ["Focus"] }));
    assert.deepEqual(archery.attack, { attackId: "bow", source: "Longbow" });
  });
});

describe("disabled actions", () => {
  const use = { kind: "use", label: "Use", cost: 1 };
  const recharge = { kind: "recharge", label: "Recharge", cost: 1 };
  const plate = { id: "plate", name: "Plate armor", category: "Armor", defenseValue: 4 };
  const monkSkill = entry("Pressure points", { id: "monk_pressure_points", typeTags: ["Focus"] });
  const cases = [
    ["during a wild shape", hero({ wildShape: { isActive: true } }), entry("Inspire"), use, DISABLED_REASONS.wildShape],
    ["Doomsayer without a ready Shadowbolt", hero({ skills: [entry("Shadowbolt", { exhausted: true })] }), entry("Doomsayer"), { kind: "test", label: "Shadowbolt", cost: 0 }, DISABLED_REASONS.shadowbolt],
    ["Doomsayer with a ready Shadowbolt", hero({ skills: [entry("Shadowbolt")] }), entry("Doomsayer"), { kind: "test", label: "Shadowbolt", cost: 0 }, null],
    ["an unarmed-style skill in armor", hero({ equippedItems: [plate] }), monkSkill, use, DISABLED_REASONS.style],
    ["its recharge stays open in armor", hero({ equippedItems: [plate] }), { ...monkSkill, exhausted: true }, recharge, null],
    ["an exhausted skill", hero(), entry("Inspire", { exhausted: true }), use, DISABLED_REASONS.exhausted],
    ["an exhausted skill's recharge", hero(), entry("Magic dart", { exhausted: true }), recharge, null],
    ["an exhausted Sacrifice", hero(), entry("Sacrifice", { exhausted: true }), use, null],
    ["an exhausted Fortune telling", hero(), entry("Fortune telling", { exhausted: true }), use, null],
    ["an exhausted Vibrating palm's delayed damage", hero(), entry("Vibrating palm", { exhausted: true }), { kind: "vibrating", label: "1 day", cost: 0 }, null],
    ["the Critical effect of an exhausted Shadowfire blast", hero(), entry("Shadowfire blast", { exhausted: true }), { kind: "use", label: "Critical effect", cost: 1 }, null],
    ["Recharge Bewilder while Bewilder is ready", hero({ skills: [entry("Bewilder")] }), entry("Fencer"), { kind: "rechargeOther", label: "Recharge Bewilder", cost: 1, target: "Bewilder" }, "Bewilder is not exhausted."],
    ["a Poison dose while doses are left", hero(), entry("Poison", { exhausted: true, poisonDosesRemaining: 1 }), { kind: "dose", label: "Use a Poison dose", cost: 0 }, null],
    ["a Poison dose once none are left", hero(), entry("Poison", { exhausted: true, poisonDosesRemaining: 0 }), { kind: "dose", label: "Use a Poison dose", cost: 0 }, "No Poison doses are left."],
    ["the box's use of an exhausted skill", hero(), entry("Masochism", { exhausted: true }), { kind: "box", label: "Use", cost: 0 }, DISABLED_REASONS.exhausted],
    ["Recharge Vanish while Vanish is exhausted", hero({ skills: [entry("vanish", { exhausted: true })] }), entry("Subtle servants"), { kind: "rechargeOther", label: "Recharge Vanish", cost: 1, target: "Vanish" }, null],
  ];
  for (const [name, character, skill, action, expected] of cases) {
    test(name, () => assert.equal(actionDisabledReason(character, skill, action), expected));
  }
});

describe("the exhaust box says what ticking it does", () => {
  const cases = [
    [entry("Masochism"), "Use Masochism: take 1d6 True damage, recover 1d6 Focus and become Pained"],
    [entry("Masochism", { exhausted: true }), "Mark Masochism ready"],
    [entry("Poison", { exhausted: true }), "Ready Poison: pour out the doses left"],
    [entry("Weak point"), "Mark Weak point exhausted"],
    [entry("Bless", { displayName: "Bless (Holy)" }), "Use Bless (Holy): Blessed on your chosen targets"],
  ];
  for (const [skill, expected] of cases) test(expected, () => assert.equal(exhaustBoxName(skill), expected));
});
