import { test, describe } from "node:test";
import assert from "node:assert/strict";

import {
  MAGINEER_UNLOCK_TEXT,
  deployedMagineerGadget,
  exhaustedWizardSkills,
  magicDartAmplifierOffer,
  upgradeLegacyMagineerSkills,
} from "../../../../web/src/rules/skills/magineer.js";
import {
  blocksMonkAttackStyle,
  blocksMonkStyle,
  hasHarmoniousCrafts,
} from "../../../../web/src/rules/core/rulesEngine.js";
import {
  isShadowboltAvailable,
  resolveDoomsayer,
  resolveDoomsayerShadowbolt,
} from "../../../../web/src/rules/skills/doomsayer.js";

const legacy = (extra) => ({
  name: "Dart amplifier",
  description: "Spend 1 Focus to triple the damage of a critical Magic dart.",
  typeTags: ["Focus"],
  focusCost: 1,
  exhausted: true,
  ...extra,
});

describe("upgradeLegacyMagineerSkills", () => {
  const unlock = (skill) => {
    const { focusCost, ...rest } = skill;
    return { ...rest, description: MAGINEER_UNLOCK_TEXT, typeTags: ["Passive"], exhausted: false };
  };
  const cases = [
    { name: "a Magineer's old ability becomes an unlock", c: { specialization: "Magineer" }, skill: legacy(), upgraded: true },
    {
      name: "a non-Magineer's ability of origin Specialization still becomes an unlock",
      c: { specialization: "Archmage" },
      skill: legacy({ origin: "Specialization" }),
      upgraded: true,
    },
    { name: "a non-Magineer's same-named class skill is left alone", c: {}, skill: legacy({ origin: "Class" }), upgraded: false },
    {
      name: "a gadget function skill of the same name is never touched",
      c: { specialization: "Magineer" },
      skill: legacy({ name: "Arcane battery", isGadgetFunction: true, origin: "Specialization" }),
      upgraded: false,
    },
  ];
  for (const { name, c, skill, upgraded } of cases) {
    test(name, () => {
      const character = { ...c, skills: [skill] };
      const result = upgradeLegacyMagineerSkills(character);
      assert.notEqual(result, character);
      assert.deepEqual(result.skills[0], upgraded ? unlock(skill) : skill);
      assert.equal("focusCost" in result.skills[0], !upgraded);
    });
  }

  test("an entry that already is an unlock keeps its identity", () => {
    const skill = { name: "Arcane battery", description: MAGINEER_UNLOCK_TEXT, typeTags: ["Passive"], exhausted: true };
    assert.equal(upgradeLegacyMagineerSkills({ specialization: "Magineer", skills: [skill] }).skills[0], skill);
  });
});

describe("Magineer gadgets", () => {
  const unlocks = [
    { name: "Dart amplifier", description: MAGINEER_UNLOCK_TEXT },
    { name: "Arcane battery", description: MAGINEER_UNLOCK_TEXT },
  ];
  const gadget = (extra) => ({ id: "g", name: "Focusing lens", isWorn: true, deployed: true, functionIds: ["dart_amplifier"], ...extra });

  const cases = [
    { name: "worn and deployed, by function id", gadgets: [gadget()], id: "dart_amplifier", found: true },
    {
      name: "by function name with a suffix",
      gadgets: [gadget({ functionIds: [], functions: ["Arcane battery (overcharged)"] })],
      id: "arcane_battery",
      found: true,
    },
    { name: "a name that only starts alike is no match", gadgets: [gadget({ functionIds: [], functions: ["Arcane batteryX"] })], id: "arcane_battery", found: false },
    { name: "worn but retracted", gadgets: [gadget({ deployed: false })], id: "dart_amplifier", found: false },
    { name: "deployed but not worn", gadgets: [gadget({ isWorn: undefined })], id: "dart_amplifier", found: false },
    { name: "another function", gadgets: [gadget()], id: "arcane_battery", found: false },
    { name: "an unknown function id", gadgets: [gadget({ functionIds: ["toString"] })], id: "toString", found: false },
  ];
  for (const { name, gadgets, id, found } of cases) {
    test(`deployedMagineerGadget: ${name}`, () => {
      const result = deployedMagineerGadget({ skills: unlocks, gadgets }, id);
      assert.equal(result, found ? gadgets[0] : null);
    });
  }

  test("deployedMagineerGadget needs the unlock as a skill of its own, not a gadget function", () => {
    const character = { skills: [{ name: "Dart amplifier", isGadgetFunction: true }], gadgets: [gadget()] };
    assert.equal(deployedMagineerGadget(character, "dart_amplifier"), null);
  });

  test("exhaustedWizardSkills lists only exhausted Wizard skills of the character", () => {
    const skills = [
      { name: "Fireball", className: "Wizard", exhausted: true },
      { name: "Sleep", className: "Wizard", exhausted: false },
      { name: "Smite", className: "Cleric", exhausted: true },
      { name: "Arcane battery", className: "Wizard", exhausted: true, isGadgetFunction: true },
    ];
    assert.deepEqual(exhaustedWizardSkills({ skills }), [skills[0]]);
  });

  const dart = { name: "Magic dart", className: "Wizard" };
  const critical = { isCritical: true, total: 4 };
  const offerCases = [
    { name: "a critical Magic dart with Focus and the gadget", focus: 1, skill: dart, result: critical, offer: true },
    { name: "Focus 0", focus: 0, skill: dart, result: critical, offer: false },
    { name: "not a critical", focus: 2, skill: dart, result: { isCritical: false, total: 4 }, offer: false },
    { name: "the gadget's own Magic dart", focus: 2, skill: { ...dart, isGadgetFunction: true }, result: critical, offer: false },
    { name: "another spell", focus: 2, skill: { name: "Fireball" }, result: critical, offer: false },
    { name: "a total that is no positive number", focus: 2, skill: dart, result: { isCritical: true, total: "4" }, offer: false },
  ];
  for (const { name, focus, skill, result, offer } of offerCases) {
    test(`magicDartAmplifierOffer: ${name}`, () => {
      const g = gadget();
      const got = magicDartAmplifierOffer({ focus, skills: unlocks, gadgets: [g] }, skill, result);
      assert.deepEqual(got, offer ? { gadget: g, normalDamage: 4, tripleDamage: 12, cost: 1 } : null);
    });
  }

  test("magicDartAmplifierOffer needs the gadget deployed", () => {
    const character = { focus: 3, skills: unlocks, gadgets: [gadget({ deployed: false })] };
    assert.equal(magicDartAmplifierOffer(character, dart, critical), null);
  });
});

describe("Harmonious crafts", () => {
  const crafts = { skills: [{ name: "Harmonious crafts" }] };
  const plain = { skills: [{ name: "Martial arts" }] };
  const rows = [
    [crafts, { isGadget: true }, { isGadgetAttack: true }, false],
    [crafts, { isGadget: "true" }, { isGadgetAttack: 1 }, true],
    [crafts, { name: "Chain shirt" }, { name: "Longsword" }, true],
    [plain, { isGadget: true }, { isGadgetAttack: true }, true],
  ];
  test("only a gadget spares the unarmed style, and only with Harmonious crafts", () => {
    for (const [character, item, attack, blocks] of rows) {
      assert.equal(blocksMonkStyle(character, item), blocks, JSON.stringify(item));
      assert.equal(blocksMonkAttackStyle(character, attack), blocks, JSON.stringify(attack));
    }
    assert.equal(hasHarmoniousCrafts(crafts), true);
    assert.equal(hasHarmoniousCrafts({}), false);
  });
});

describe("Doomsayer", () => {
  const cases = [
    { name: "3 HP, damage 5, no critical", hp: 3, max: 10, crit: false, dmg: 5, heal: 6, out: { damage: 5, healing: 0, healRoll: 0, before: 3, afterDamage: 0, afterHealing: 0 }, dying: true },
    { name: "critical heals back, capped at maximum HP", hp: 3, max: 6, crit: true, dmg: 5, heal: 6, out: { damage: 5, healing: 8, healRoll: 6, before: 3, afterDamage: 0, afterHealing: 6 }, dying: false },
    { name: "critical below the cap", hp: 3, max: 10, crit: true, dmg: 5, heal: 6, out: { damage: 5, healing: 8, healRoll: 6, before: 3, afterDamage: 0, afterHealing: 8 }, dying: false },
    { name: "a 9 counts as 6, a 0 as 1", hp: 10, max: 10, crit: true, dmg: 9, heal: 0, out: { damage: 6, healing: 3, healRoll: 1, before: 10, afterDamage: 4, afterHealing: 7 }, dying: false },
    { name: "missing and odd dice count as 1", hp: 4, max: 10, crit: true, dmg: undefined, heal: "six", out: { damage: 1, healing: 3, healRoll: 1, before: 4, afterDamage: 3, afterHealing: 6 }, dying: false },
    { name: "negative HP counts as 0", hp: -2, max: 10, crit: false, dmg: 1, heal: 1, out: { damage: 1, healing: 0, healRoll: 0, before: 0, afterDamage: 0, afterHealing: 0 }, dying: true },
  ];
  for (const { name, hp, max, crit, dmg, heal, out, dying } of cases) {
    test(name, () => {
      const character = { currentHp: hp, maxHp: max, activeConditions: dying ? ["Prone"] : ["Prone", "Dying"] };
      const { character: after, ...numbers } = resolveDoomsayer(character, crit, dmg, heal);
      assert.deepEqual(numbers, out);
      assert.equal(after.currentHp, out.afterHealing);
      assert.deepEqual(after.activeConditions, dying ? ["Prone", "Dying"] : ["Prone"]);
      assert.equal(character.currentHp, hp, "the argument is left alone");
    });
  }

  test("Dying is not added twice", () => {
    const { character } = resolveDoomsayer({ currentHp: 0, maxHp: 5, activeConditions: ["Dying"] }, false, 2);
    assert.deepEqual(character.activeConditions, ["Dying"]);
  });

  test("Shadowbolt availability and exhaustion on a failed test", () => {
    const skills = [{ name: "Shadowbolt", exhausted: false }, { name: "Firebolt", exhausted: false }];
    assert.equal(isShadowboltAvailable({ skills }), true);
    assert.equal(isShadowboltAvailable({ skills: [{ name: "Shadowbolt", exhausted: true }] }), false);
    assert.equal(isShadowboltAvailable({}), false);
    assert.equal(resolveDoomsayerShadowbolt(skills, false), skills);
    const failed = resolveDoomsayerShadowbolt(skills, true);
    assert.deepEqual(failed, [{ name: "Shadowbolt", exhausted: true }, { name: "Firebolt", exhausted: false }]);
    assert.equal(skills[0].exhausted, false);
  });
});
