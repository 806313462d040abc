import { test, describe, beforeEach, afterEach } from "node:test";
import assert from "node:assert/strict";

import {
  NEGATIVE_CONDITIONS,
  adjustHpUnwavering,
  calculateDefense,
  calculateMaxFocus,
  calculateMaxHp,
  finishUnwavering,
  getMaxHpBreakdown,
  performAttributeTest,
  rollD66,
  rollSimpleDie,
  storedMaxHp,
} from "../../../../web/src/rules/core/rulesEngine.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { makeCharacter } from "../../fixtures/characters.js";
import { faces } from "../../helpers/dice.js";

const ATTRS = { STR: 3, DEX: 3, CON: 3, INT: 3, WIS: 3, CHA: 3 };

const hero = (extra = {}) => makeCharacter({ race: "Elf", ...extra });

const skills = (...names) => names.map((name) => ({ name }));

// ---------------------------------------------------------------------------

describe("attribute test grid", () => {
  // Grade of each die face 1..6 against each score: S success, C critical, F failure.
  const GRADES = { 1: "SFFFFF", 2: "SCFFFF", 3: "SSCFFF", 4: "SSSCFF", 5: "SSSSCF" };
  const grade = (score, die) => GRADES[score][die - 1];

  const rows = [];
  for (let score = 1; score <= 5; score += 1) {
    for (let first = 1; first <= 6; first += 1) {
      rows.push({ score, mode: "normal", first });
      const firstPasses = grade(score, first) !== "F";
      for (const mode of ["advantage", "disadvantage"]) {
        const rerolls = mode === "advantage" ? !firstPasses : firstPasses;
        if (!rerolls) rows.push({ score, mode, first });
        else for (let second = 1; second <= 6; second += 1) rows.push({ score, mode, first, second });
      }
    }
  }

  test(`${rows.length} rows: reroll rules and grading`, () => {
    const failures = [];
    for (const row of rows) {
      const dice = row.second === undefined ? [row.first] : [row.first, row.second];
      const { result, awardFocus } = withRandomSource(faces(...dice), () =>
        performAttributeTest("DEX", row.score, row.mode),
      );
      const counted = row.second ?? row.first;
      const g = grade(row.score, counted);
      const expected = {
        roll1: row.first,
        roll2: row.second,
        hasRoll2: row.second !== undefined,
        rerolled: row.second !== undefined,
        total: counted,
        isSuccess: g !== "F",
        isCritical: g === "C",
        isFailure: g === "F",
        awardFocus: g === "C",
        advantage: row.mode === "advantage",
        disadvantage: row.mode === "disadvantage",
        targetNumber: row.score,
        attributeTested: "DEX",
        label: "DEX Test",
      };
      const actual = {
        roll1: result.roll1,
        roll2: result.roll2,
        hasRoll2: "roll2" in result,
        rerolled: result.rerolled,
        total: result.total,
        isSuccess: result.isSuccess,
        isCritical: result.isCritical,
        isFailure: result.isFailure,
        awardFocus,
        advantage: result.advantage,
        disadvantage: result.disadvantage,
        targetNumber: result.targetNumber,
        attributeTested: result.attributeTested,
        label: result.label,
      };
      try {
        assert.deepEqual(actual, expected);
      } catch {
        failures.push({ row, actual });
      }
    }
    assert.deepEqual(failures, []);
  });

  const detailCases = [
    { score: 3, mode: "normal", dice: [3], text: "CRITICAL! Roll 3 == 3. Magnificent success (+1 Focus!)" },
    { score: 3, mode: "normal", dice: [2], text: "SUCCESS! Roll 2 <= 3." },
    { score: 1, mode: "normal", dice: [1], text: "SUCCESS! Roll 1 <= 1." },
    { score: 5, mode: "normal", dice: [6], text: "FAILURE! Roll 6 > 5." },
    {
      score: 2,
      mode: "advantage",
      dice: [5, 2],
      text: "CRITICAL! Roll 2 == 2. Magnificent success (+1 Focus!) [Advantage: first roll 5 failed → rerolled 2]",
    },
    {
      score: 4,
      mode: "advantage",
      dice: [4],
      text: "CRITICAL! Roll 4 == 4. Magnificent success (+1 Focus!) [Advantage: first roll kept, no reroll needed]",
    },
    {
      score: 4,
      mode: "disadvantage",
      dice: [4, 6],
      text: "FAILURE! Roll 6 > 4. [Disadvantage: first roll 4 succeeded → forced reroll 6]",
    },
    { score: 2, mode: "disadvantage", dice: [3], text: "FAILURE! Roll 3 > 2. [Disadvantage: first roll failed, no reroll]" },
  ];
  for (const { score, mode, dice, text } of detailCases) {
    test(`details: score ${score}, ${mode}, dice ${dice.join(" then ")}`, () => {
      const { result } = withRandomSource(faces(...dice), () => performAttributeTest("WIS", score, mode, "WIS Test (3)"));
      assert.equal(result.details, text);
      assert.equal(result.label, "WIS Test (3)");
    });
  }

  test("result fields come in their fixed order, with an id and a timestamp", () => {
    const rerolled = withRandomSource(faces(6, 1), () => performAttributeTest("STR", 3, "advantage")).result;
    assert.deepEqual(Object.keys(rerolled), [
      "id", "timestamp", "dieType", "label", "roll1", "roll2", "total", "targetNumber", "attributeTested",
      "isSuccess", "isCritical", "isFailure", "advantage", "disadvantage", "rerolled", "details",
    ]);
    assert.equal(rerolled.dieType, "test");
    assert.match(rerolled.id, new RegExp(`^roll_${rerolled.timestamp}_[0-9a-z]{3}$`));
    const single = withRandomSource(faces(1), () => performAttributeTest("STR", 3)).result;
    assert.equal("roll2" in single, false);
  });

  test("an unknown mode is refused", () => {
    assert.throws(() => performAttributeTest("STR", 3, "lucky"), /Unknown test mode "lucky"/);
  });
});

describe("plain rolls", () => {
  test("d66 yields every tens/units pair from 11 to 66 and no digit 0", () => {
    const totals = [];
    for (let tens = 1; tens <= 6; tens += 1) {
      for (let units = 1; units <= 6; units += 1) {
        const roll = withRandomSource(faces(tens, units), () => rollD66());
        assert.deepEqual([roll.roll1, roll.roll2, roll.total], [tens, units, tens * 10 + units]);
        assert.equal(roll.details, `d66: [${tens}][${units}] = ${tens * 10 + units}`);
        totals.push(roll.total);
      }
    }
    assert.ok(totals.every((t) => t % 10 >= 1 && t % 10 <= 6 && t >= 11 && t <= 66));
    assert.equal(rollD66().label, "d66 Roll");
    assert.equal(rollD66("Table B").dieType, "d66");
  });

  test("rollSimpleDie", () => {
    const roll = withRandomSource(faces(4), () => rollSimpleDie());
    assert.deepEqual(
      { dieType: roll.dieType, label: roll.label, roll1: roll.roll1, total: roll.total, details: roll.details },
      { dieType: "d6", label: "d6 Roll", roll1: 4, total: 4, details: "Result: 4" },
    );
    const d3 = withRandomSource(() => 0.99, () => rollSimpleDie(3, "Heal"));
    assert.deepEqual([d3.dieType, d3.label, d3.total], ["d6", "Heal", 3]);
  });
});

// ---------------------------------------------------------------------------

describe("maximum hit points", () => {
  const cases = [
    { name: "2 x CON + 2 x level", c: hero({ totalLevel: 3 }), hp: 12 },
    { name: "a missing or zero level counts as 1", c: hero({ totalLevel: 0, attributes: { ...ATTRS, CON: 2 } }), hp: 6 },
    {
      name: "the default Human Fighter",
      c: hero({ race: "Human", attributes: { STR: 4, DEX: 3, CON: 3, INT: 2, WIS: 3, CHA: 1 } }),
      hp: 9,
    },
    { name: "Half-orc +2", c: hero({ race: "Half-orc", attributes: { ...ATTRS, CON: 4 } }), hp: 12 },
    {
      name: "attribute skills, a repeated one twice, Specialist once",
      c: hero({
        attributes: { STR: 2, DEX: 1, CON: 3, INT: 5, WIS: 4, CHA: 1 },
        skills: skills("Devotion", "Devotion", "Stamina", "Cautious", "Specialist", "Specialist", "Impassive"),
      }),
      hp: 8 + 4 + 4 + 2 + 5 + 2 + 1,
    },
    {
      name: "effects and the permanent modification",
      c: hero({ buffs: ["+2 HP max", "-1 max HP", "+1 maximum HP"], hpModification: -3 }),
      hp: 8 + 2 - 3,
    },
    { name: "a non-numeric modification is ignored", c: hero({ hpModification: "3" }), hp: 8 },
    { name: "effective CON is capped at 5", c: hero({ attributes: { ...ATTRS, CON: 5 }, buffs: ["+1 CON"] }), hp: 12 },
    { name: "never below 1", c: hero({ attributes: { ...ATTRS, CON: 1 }, hpModification: -10 }), hp: 1 },
  ];
  for (const { name, c, hp } of cases) test(name, () => assert.equal(calculateMaxHp(c), hp));

  test("breakdown lists every term in order, with the stored total", () => {
    const character = hero({
      race: "Human",
      totalLevel: 2,
      attributes: { STR: 2, DEX: 4, CON: 3, INT: 1, WIS: 5, CHA: 2 },
      skills: skills("Trained", "Specialist", "Devotion", "Devotion", "Bodily perfection"),
      buffs: ["+2 HP max"],
      hpModification: -1,
      maxHp: 99,
    });
    assert.equal(
      getMaxHpBreakdown(character),
      [
        "CON x 2 = +6 HP",
        "Total level x 2 = +4 HP",
        "Human = +1 HP",
        "Devotion (skill) = +5 HP",
        "Bodily perfection (skill) = +3 HP",
        "Trained (skill) = +4 HP",
        "Specialist (skill) = +2 HP",
        "Active item/effect bonuses = +2 HP",
        "HP modification = -1 HP",
        "Total = 99 HP",
      ].join("\n"),
    );
  });

  test("the stored maximum wins over the computed one; only a missing or broken one is computed", () => {
    // hero() computes to 8 HP.
    const cases = [
      [{ maxHp: 14 }, 14],
      [{ maxHp: 0 }, 0],
      [{ maxHp: undefined }, 8],
      [{ maxHp: null }, 8],
      [{ maxHp: "14" }, 8],
      [{ maxHp: Number.NaN }, 8],
    ];
    for (const [extra, hp] of cases) assert.equal(storedMaxHp(hero(extra)), hp, JSON.stringify(extra));
  });

  test("breakdown of a plain character has three lines; negative effects show their sign", () => {
    assert.equal(getMaxHpBreakdown(hero({ maxHp: 8 })), "CON x 2 = +6 HP\nTotal level x 2 = +2 HP\nTotal = 8 HP");
    assert.match(getMaxHpBreakdown(hero({ race: "Half-orc", debuffs: ["-2 HP max"], maxHp: 8 })), /Half-orc = \+2 HP\nActive item\/effect bonuses = -2 HP\n/);
  });
});

// ---------------------------------------------------------------------------

describe("Unwavering", () => {
  let asked;
  let told;
  let answer;
  beforeEach(() => {
    asked = [];
    told = [];
    globalThis.confirm = (q) => {
      asked.push(q);
      return answer;
    };
    globalThis.alert = (m) => told.push(m);
  });
  afterEach(() => {
    delete globalThis.confirm;
    delete globalThis.alert;
  });

  const ready = () => [{ name: "Unwavering", exhausted: false }];
  const NOTICE =
    "You don't become Dying until the end of your next activation. In the meantime you can be magically healed by a skill or an item. You still take damage and be Dead if you reach a negative HP value equal to your maximum HP score.";

  test("3 HP, hit for 4, answer yes: delayed, skill spent, no Dying", () => {
    answer = true;
    const before = { maxHp: 10, currentHp: 3, skills: ready(), activeConditions: [] };
    const after = adjustHpUnwavering(before, -4);
    assert.deepEqual(asked, ["Use Unwavering?"]);
    assert.deepEqual(told, [NOTICE]);
    assert.equal(after.currentHp, -1);
    assert.equal(after.skills[0].exhausted, true);
    assert.equal(after.unwaveringActive, true);
    assert.deepEqual(after.activeConditions, []);
    assert.equal(after.unwaveringPrompted, true);
    assert.equal(before.skills[0].exhausted, false, "the argument is left alone");

    const hitAgain = adjustHpUnwavering(after, -1);
    assert.equal(asked.length, 1, "no second question while delayed");
    assert.deepEqual([hitAgain.currentHp, hitAgain.unwaveringActive, hitAgain.activeConditions], [-2, true, []]);

    const healed = adjustHpUnwavering(hitAgain, 3);
    assert.deepEqual([healed.currentHp, healed.unwaveringActive, healed.activeConditions], [1, false, []]);
  });

  test("3 HP, hit for 4, answer no: Dying at once, skill stays ready", () => {
    answer = false;
    const after = adjustHpUnwavering({ maxHp: 10, currentHp: 3, skills: ready(), activeConditions: ["Prone"] }, -4);
    assert.deepEqual(asked, ["Use Unwavering?"]);
    assert.deepEqual(told, []);
    assert.equal(after.skills[0].exhausted, false);
    assert.equal(after.unwaveringActive, false);
    assert.deepEqual(after.activeConditions, ["Prone", "Dying"]);
  });

  const cases = [
    {
      name: "reaching exactly -maxHp adds Dead even while delayed",
      c: { maxHp: 5, currentHp: -4, unwaveringActive: true, skills: [], activeConditions: [] },
      delta: -1,
      expect: { currentHp: -5, unwaveringActive: true, activeConditions: ["Dead"] },
    },
    {
      name: "a single blow to -maxHp with the answer yes is still Dead",
      answer: true,
      c: { maxHp: 4, currentHp: 2, skills: ready(), activeConditions: [] },
      delta: -6,
      expect: { currentHp: -4, unwaveringActive: true, activeConditions: ["Dead"] },
      asked: 1,
    },
    {
      name: "Dead is not added twice",
      c: { maxHp: 3, currentHp: -3, skills: [], activeConditions: ["Dead"] },
      delta: -1,
      expect: { currentHp: -4, unwaveringActive: false, activeConditions: ["Dead"] },
    },
    {
      name: "without the skill, 0 HP is Dying and nothing is asked",
      c: { maxHp: 6, currentHp: 2, skills: [], activeConditions: [] },
      delta: -2,
      expect: { currentHp: 0, unwaveringActive: false, activeConditions: ["Dying"] },
    },
    {
      name: "an exhausted Unwavering is not offered",
      c: { maxHp: 6, currentHp: 2, skills: [{ name: "Unwavering", exhausted: true }], activeConditions: [] },
      delta: -3,
      expect: { currentHp: -1, unwaveringActive: false, activeConditions: ["Dying"] },
    },
    {
      name: "no question when HP was already 0 or less",
      c: { maxHp: 6, currentHp: 0, skills: ready(), activeConditions: ["Dying"] },
      delta: -1,
      expect: { currentHp: -1, unwaveringActive: false, activeConditions: ["Dying"] },
    },
    {
      name: "healing is capped at maximum HP and ends Dying",
      c: { maxHp: 10, currentHp: -1, skills: [], activeConditions: ["Dying", "Prone"] },
      delta: 20,
      expect: { currentHp: 10, unwaveringActive: false, activeConditions: ["Prone"] },
    },
  ];
  for (const { name, c, delta, expect, answer: a = false, asked: questions = 0 } of cases) {
    test(name, () => {
      answer = a;
      const after = adjustHpUnwavering(c, delta);
      assert.deepEqual(
        { currentHp: after.currentHp, unwaveringActive: after.unwaveringActive, activeConditions: after.activeConditions },
        expect,
      );
      assert.equal(asked.length, questions);
    });
  }

  test("a change that is no whole number is refused", () => {
    assert.throws(() => adjustHpUnwavering({ maxHp: 5, currentHp: 5 }, "1"), /whole number/);
    assert.throws(() => adjustHpUnwavering({ maxHp: 5, currentHp: 5 }, 0.5), /whole number/);
  });

  const finishCases = [
    { c: { currentHp: -1, unwaveringActive: true, activeConditions: ["Prone"] }, conditions: ["Prone", "Dying"] },
    { c: { currentHp: 0, unwaveringActive: true, activeConditions: ["Dying"] }, conditions: ["Dying"] },
    { c: { currentHp: 2, unwaveringActive: true, activeConditions: ["Dying"] }, conditions: [] },
    { c: { currentHp: -6, unwaveringActive: true, activeConditions: ["Dead"] }, conditions: ["Dead"] },
  ];
  test("finishUnwavering: Dying at 0 HP or below unless Dead; the delay ends", () => {
    for (const { c, conditions } of finishCases) {
      const after = finishUnwavering(c);
      assert.deepEqual(after.activeConditions, conditions, JSON.stringify(c));
      assert.equal(after.unwaveringActive, false);
    }
  });
});

// ---------------------------------------------------------------------------

describe("Defense", () => {
  const armor = (id, defenseValue, extra = {}) => ({ id, name: `Armour ${id}`, category: "Armor", defenseValue, ...extra });
  const shield = { id: "eq_shield", name: "Kite shield", category: "Shield", defenseValue: 3 };
  const longsword = { id: "atk_sword", name: "Longsword", weaponCategory: "one-handed-melee", isMelee: true };
  const dagger = { id: "atk_dagger", name: "Dagger", weaponCategory: "one-handed-melee-light", isMelee: true };
  const fists = { id: "attack_unarmed", name: "Bare hands (Fists / Kicks)", weaponCategory: "bare-hands", isMelee: true };
  const monk = (extra = {}) =>
    hero({
      attributes: { ...ATTRS, DEX: 5 },
      skills: skills("Mongoose swiftness", ...(extra.more ?? [])),
      attacks: [longsword, dagger, fists, ...(extra.attacks ?? [])],
      ...extra.c,
    });
  const ring = { id: "eq_ring", name: "Ironhide ring", defenseValue: 1, consideredUnarmored: true, effect: "Defense 1 and considered unarmored" };
  const rogue = (extra = {}) => hero({ attributes: { ...ATTRS, DEX: 5 }, skills: skills("Dodge"), ...extra });

  const cases = [
    { name: "nothing worn", c: hero(), expect: { score: 0, source: "None (0)" } },
    {
      name: "two armours: the higher one, by name",
      c: hero({ equippedItems: [armor("a", 2), armor("b", 3)] }),
      expect: { score: 3, source: "Armour b" },
    },
    {
      name: "an unwielded shield is ignored",
      c: hero({ equippedItems: [armor("a", 2), shield] }),
      expect: { score: 2, source: "Armour a" },
    },
    {
      name: "a wielded shield counts",
      c: hero({ equippedItems: [armor("a", 2), shield], offHandAttackId: "shield:eq_shield" }),
      expect: { score: 3, source: "Kite shield" },
    },
    {
      name: "an effect floor above the gear",
      c: hero({ equippedItems: [armor("a", 2)], buffs: ["Defense 4"] }),
      expect: { score: 4, source: "Magical item effect" },
    },
    {
      name: "a tie keeps the earlier source",
      c: hero({ equippedItems: [armor("a", 3)], buffs: ["+1 Defense [Defense 3]"] }),
      expect: { score: 3, source: "Armour a" },
    },
    {
      name: "a warlock effect's Defense",
      c: hero({ warlockEffects: [{ id: "sacrifice", defense: 4 }, { id: "x", defense: "n/a" }] }),
      expect: { score: 4, source: "Magical item effect" },
    },
    {
      name: "a gadget item counts only while its gadget works",
      c: hero({
        equippedItems: [{ id: "eq_g", name: "Plated harness", isGadget: true, gadgetId: "g1", defenseValue: 4 }],
        gadgets: [{ id: "g1", deployable: true, deployed: false }],
      }),
      expect: { score: 0, source: "None (0)" },
    },
    {
      name: "a deployed gadget item counts",
      c: hero({
        equippedItems: [{ id: "eq_g", name: "Plated harness", isGadget: true, gadgetId: "g1", defenseValue: 4 }],
        gadgets: [{ id: "g1", deployable: true, deployed: true }],
      }),
      expect: { score: 4, source: "Plated harness" },
    },
    {
      name: "a gadget item without its gadget is ignored",
      c: hero({ equippedItems: [{ id: "eq_g", name: "Plated harness", isGadget: true, gadgetId: "gone", defenseValue: 4 }] }),
      expect: { score: 0, source: "None (0)" },
    },

    { name: "Dodge: floor of DEX / 2", c: rogue({ equippedItems: [ring] }), expect: { score: 2, source: "Dodge (Rogue)" } },
    {
      name: "Dodge with a Harmful condition falls back to the gear",
      c: rogue({ equippedItems: [ring], activeConditions: ["Bleeding"] }),
      expect: { score: 1, source: "Ironhide ring" },
    },
    {
      name: "Dodge while Dying falls back too",
      c: rogue({ activeConditions: ["Dying"] }),
      expect: { score: 0, source: "None (0)" },
    },
    {
      name: "Dodge with a Beneficial condition stays",
      c: rogue({ activeConditions: ["Blessed", "Darkvision"] }),
      expect: { score: 2, source: "Dodge (Rogue)" },
    },
    {
      name: "Dodge in armour gives way to the armour",
      c: rogue({ equippedItems: [armor("a", 1)] }),
      expect: { score: 1, source: "Armour a" },
    },
    {
      name: "Dodge: a cloak whose text names mail counts as armour",
      c: rogue({ equippedItems: [{ id: "c", name: "Cloak", effect: "Chain mail lining" }] }),
      expect: { score: 0, source: "None (0)" },
    },

    { name: "Monk: ceiling of DEX / 2", c: monk(), expect: { score: 3, source: "Mongoose swiftness (Monk)" } },
    {
      name: "Monk in armour loses the style",
      c: monk({ c: { equippedItems: [armor("a", 2)] } }),
      expect: { score: 2, source: "Armour a" },
    },
    {
      name: "Monk with an equipped shield, even unwielded, loses the style",
      c: monk({ c: { equippedItems: [shield] } }),
      expect: { score: 0, source: "None (0)" },
    },
    {
      name: "Monk with bare hands in both hands keeps the style",
      c: monk({ c: { mainHandAttackId: "attack_unarmed", offHandAttackId: "attack_unarmed" } }),
      expect: { score: 3, source: "Mongoose swiftness (Monk)" },
    },
    {
      name: "Monk holding a sword loses the style",
      c: monk({ c: { mainHandAttackId: "atk_sword" } }),
      expect: { score: 0, source: "None (0)" },
    },
    {
      name: "Weapon and fist: one one-handed weapon in the main hand keeps the style",
      c: monk({ more: ["Weapon and fist"], c: { mainHandAttackId: "atk_sword", offHandAttackId: "attack_unarmed" } }),
      expect: { score: 3, source: "Mongoose swiftness (Monk)" },
    },
    {
      name: "Weapon and fist: two weapons break it",
      c: monk({ more: ["Weapon and fist"], c: { mainHandAttackId: "atk_sword", offHandAttackId: "atk_dagger" } }),
      expect: { score: 0, source: "None (0)" },
    },
    {
      name: "Weapon and fist: the weapon in the off hand breaks it",
      c: monk({ more: ["Weapon and fist"], c: { offHandAttackId: "atk_dagger" } }),
      expect: { score: 0, source: "None (0)" },
    },
    {
      name: "Weapon and fist: a two-handed weapon breaks it",
      c: monk({
        more: ["Weapon and fist"],
        attacks: [{ id: "atk_axe", name: "Greataxe", special: "Two-handed weapon", isMelee: true }],
        c: { mainHandAttackId: "atk_axe" },
      }),
      expect: { score: 0, source: "None (0)" },
    },
    {
      name: "Weapon and fist: a ranged weapon without category counts as one-handed",
      c: monk({
        more: ["Weapon and fist"],
        attacks: [{ id: "atk_knife", name: "Throwing knife", isMelee: false }],
        c: { mainHandAttackId: "atk_knife" },
      }),
      expect: { score: 3, source: "Mongoose swiftness (Monk)" },
    },
    {
      name: "Weapon and fist: a shield token in the off hand breaks it",
      c: monk({ more: ["Weapon and fist"], c: { mainHandAttackId: "atk_sword", offHandAttackId: "shield:eq_missing" } }),
      expect: { score: 0, source: "None (0)" },
    },
    {
      name: "Weapon and fist does not excuse armour",
      c: monk({ more: ["Weapon and fist"], c: { mainHandAttackId: "atk_sword", equippedItems: [armor("a", 1)] } }),
      expect: { score: 1, source: "Armour a" },
    },
    {
      name: "Harmonious crafts: a gadget worn and a gadget attack held keep the style",
      c: monk({
        more: ["Harmonious crafts"],
        attacks: [{ id: "atk_gadget", name: "Shock gauntlet", isGadgetAttack: true, weaponCategory: "one-handed-melee" }],
        c: {
          mainHandAttackId: "atk_gadget",
          equippedItems: [{ id: "eq_g", name: "Plated harness", isGadget: true, gadgetId: "g1", defenseValue: 2 }],
          gadgets: [{ id: "g1" }],
        },
      }),
      expect: { score: 3, source: "Mongoose swiftness (Monk)" },
    },
    {
      name: "Harmonious crafts does not help Dodge",
      c: rogue({
        skills: skills("Dodge", "Harmonious crafts"),
        equippedItems: [{ id: "eq_g", name: "Plated harness", isGadget: true, gadgetId: "g1", defenseValue: 1 }],
        gadgets: [{ id: "g1" }],
      }),
      expect: { score: 1, source: "Plated harness" },
    },

    {
      name: "wild shape with the defense feature ignores everything else",
      c: hero({ wildShape: { isActive: true, features: ["defense"] }, equippedItems: [armor("a", 5)] }),
      expect: { score: 3, source: "Wild shape" },
    },
    {
      name: "wild shape without it",
      c: hero({ wildShape: { isActive: true, features: [] }, equippedItems: [armor("a", 5)] }),
      expect: { score: 0, source: "Wild shape" },
    },
    {
      name: "animal form",
      c: hero({ shapechangerForm: "animal", equippedItems: [armor("a", 5)] }),
      expect: { score: 0, source: "Animal form (use animal stat block)" },
    },
    {
      name: "hybrid form reads its Defense 2 text",
      c: hero({ shapechangerForm: "hybrid", temporaryEffects: ["Racial: Shapechanger Hybrid form (Bear) — Defense 2."] }),
      expect: { score: 2, source: "Magical item effect" },
    },
  ];
  for (const { name, c, expect } of cases) test(name, () => assert.deepEqual(calculateDefense(c), expect));
});

// ---------------------------------------------------------------------------

describe("maximum Focus and harmful conditions", () => {
  const undead = (n) => Array.from({ length: n }, (_, i) => ({ id: `u${i}`, type: "undead" }));
  const cases = [
    [{}, 6],
    [{ followers: undead(1) }, 6],
    [{ followers: undead(2) }, 5],
    [{ followers: [...undead(3), { id: "w", type: "beast" }] }, 4],
    [{ followers: undead(9) }, 1],
    [{ followers: undead(4), specialization: "Necromancer" }, 6],
  ];
  test("each undead follower past the first costs 1 maximum Focus, except for a Necromancer", () => {
    for (const [c, focus] of cases) assert.equal(calculateMaxFocus(c), focus, JSON.stringify(c));
  });

  test("NEGATIVE_CONDITIONS holds the Harmful conditions and the three states", () => {
    for (const name of ["Bleeding", "Cursed", "Prone", "Dying", "Unconscious", "Dead"]) assert.ok(NEGATIVE_CONDITIONS.has(name), name);
    for (const name of ["Blessed", "Darkvision", "Wet", "Flying"]) assert.ok(!NEGATIVE_CONDITIONS.has(name), name);
  });
});
