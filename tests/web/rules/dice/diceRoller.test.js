import { test, describe } from "node:test";
import assert from "node:assert/strict";

import {
  applyExternalTrigger,
  characterAfterFocusAward,
  defenseRollButton,
  historyEntries,
  initialDialogState,
  modeStrip,
  rollAttributeTest,
  rollBadge,
  rollDefense,
  rollTnTest,
  rollTone,
  selectMode,
  selectTab,
  selectTn,
} from "../../../../web/src/rules/dice/diceRoller.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { makeCharacter } from "../../fixtures/characters.js";
import { faces } from "../../helpers/dice.js";

const ARMOR = { id: "eq_mail", name: "Chain mail", category: "Armor", defenseValue: 2 };
const SHIELD = { id: "eq_shield", name: "Round shield", category: "Shield", defenseValue: 1 };
const NAMED_SHIELD = { id: "eq_buckler", name: "Spiked Shield", category: "Gear" };

function fighter(extra = {}) {
  return makeCharacter({ attributes: { STR: 3, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 2 }, ...extra });
}

describe("Defense roll button", () => {
  const rows = [
    ["nothing worn: Defense 0, disabled", fighter(), 0, true, "Defense 0:Defense Roll unavailable."],
    ["armour alone", fighter({ equippedItems: [ARMOR] }), 2, false, "Roll <= 2 to reduce Normal/Silver damage."],
    [
      "armour and a shield carried but not in the off hand",
      fighter({ equippedItems: [ARMOR, SHIELD] }),
      2,
      false,
      "Roll <= 2 to reduce Normal/Silver damage.",
    ],
    [
      "armour and a shield in the off hand",
      fighter({ equippedItems: [ARMOR, SHIELD], offHandAttackId: "shield:eq_shield" }),
      2,
      false,
      "Armor + Shield in Offhand:a Defense roll of 1 negates all damage.",
    ],
    [
      "a shield by name counts in the off hand",
      fighter({ equippedItems: [ARMOR, NAMED_SHIELD], offHandAttackId: "shield:eq_buckler" }),
      2,
      false,
      "Armor + Shield in Offhand:a Defense roll of 1 negates all damage.",
    ],
    [
      "magic armour above the gear, as the sheet shows it",
      fighter({ equippedItems: [ARMOR], magicArmorDefense: 7 }),
      7,
      false,
      "Roll <= 7 to reduce Normal/Silver damage.",
    ],
    [
      "a wielded shield without armour",
      fighter({ equippedItems: [SHIELD], offHandAttackId: "shield:eq_shield" }),
      1,
      false,
      "Roll <= 1 to reduce Normal/Silver damage.",
    ],
  ];
  for (const [name, character, score, disabled, title] of rows) {
    test(name, () => {
      const button = defenseRollButton(character);
      assert.deepEqual([button.score, button.disabled, button.title], [score, disabled, title]);
      assert.equal(button.label, `Defense Roll (TN ${score})`);
    });
  }

  test("at Defense 0 there is nothing to roll and no die is used", () => {
    const used = [];
    const entry = withRandomSource(() => (used.push(1), 0.5), () => rollDefense(fighter()));
    assert.equal(entry, null);
    assert.equal(used.length, 0);
  });
});

describe("Defense roll result", () => {
  const wielding = fighter({ equippedItems: [ARMOR, SHIELD], offHandAttackId: "shield:eq_shield" });
  const armourOnly = fighter({ equippedItems: [ARMOR] });
  const rows = [
    [wielding, 1, true, "SUCCESS! Defense roll 1 <= 2. All damage negated."],
    [wielding, 2, true, "SUCCESS! Defense roll 2 <= 2. Reduce Normal/Silver damage by 2."],
    [armourOnly, 1, true, "SUCCESS! Defense roll 1 <= 2. Reduce Normal/Silver damage by 1."],
    [armourOnly, 3, false, "FAILURE! Defense roll 3 > 2. No damage reduction."],
    [wielding, 6, false, "FAILURE! Defense roll 6 > 2. No damage reduction."],
  ];
  for (const [character, die, success, details] of rows) {
    test(details, () => {
      const entry = withRandomSource(faces(die), () => rollDefense(character));
      assert.equal(entry.details, details);
      assert.equal(entry.isSuccess, success);
      assert.equal(entry.isFailure, !success);
      assert.equal(entry.total, die);
      assert.equal(entry.isCritical, false, "a Defense roll is never critical");
      assert.equal(entry.label, "Defense Roll (TN 2)");
      assert.equal(entry.attributeTested, "Defense");
      assert.equal(entry.targetNumber, 2);
      assert.equal(entry.dieType, "test");
      assert.match(entry.id, /^roll_\d+_[0-9a-z]{3}$/);
    });
  }
});

describe("tests against a TN and attribute tests", () => {
  const rows = [
    // tn, mode, dice, success, critical, award
    [1, "normal", [1], true, false, false],
    [1, "normal", [2], false, false, false],
    [3, "normal", [3], true, true, true],
    [5, "advantage", [6, 5], true, true, true],
    [4, "disadvantage", [2, 6], false, false, false],
  ];
  for (const [tn, mode, dice, success, critical, award] of rows) {
    test(`TN ${tn} ${mode} rolling ${dice.join(" then ")}`, () => {
      const { result, awardFocus } = withRandomSource(faces(...dice), () => rollTnTest(tn, mode));
      assert.equal(result.label, `Test TN ${tn}`);
      assert.equal(result.attributeTested, "STR");
      assert.equal(result.targetNumber, tn);
      assert.deepEqual([result.isSuccess, result.isCritical, awardFocus], [success, critical, award]);
    });
  }

  test("a TN 1 roll of 1 shows as a plain success", () => {
    const { result } = withRandomSource(faces(1), () => rollTnTest(1, "normal"));
    assert.equal(rollTone(result), "success");
    assert.equal(rollBadge(result), "SUCCESS");
  });

  test("an attribute test rolls the effective score and names it in the label", () => {
    const ringed = fighter({ inventory: [{ id: "ring", name: "Ring of grace", equipEffect: "+1 DEX", isCustom: true }] });
    const { result } = withRandomSource(faces(4), () => rollAttributeTest(ringed, "DEX", "normal"));
    assert.equal(result.label, "DEX Test (4)");
    assert.equal(result.targetNumber, 4);
    assert.equal(result.isCritical, true);
  });
});

describe("dialog state", () => {
  test("starts on attribute tests, STR, normal, TN 3", () => {
    assert.deepEqual(initialDialogState(null), { tab: "attribute", mode: "normal", customTn: 3, attribute: "STR" });
  });

  test("the d66 tab forces the mode back to normal, and Attributes then shows Normal", () => {
    let state = selectMode(initialDialogState(null), "advantage");
    state = selectTab(state, "d66");
    assert.equal(state.mode, "normal");
    assert.equal(selectMode(state, "disadvantage").mode, "normal", "no mode can be chosen while on d66");
    assert.equal(selectTab(state, "attribute").mode, "normal");
  });

  test("other tabs keep the mode", () => {
    const state = selectMode(initialDialogState(null), "disadvantage");
    assert.equal(selectTab(state, "d6").mode, "disadvantage");
    assert.equal(selectTab(state, "tn").mode, "disadvantage");
  });

  const triggers = [
    ["a trigger without a tab opens attribute tests", { tab: "tn" }, { label: "x" }, { tab: "attribute" }],
    ["tab, attribute, mode and TN are taken", {}, { tab: "tn", attribute: "WIS", mode: "advantage", tn: 5 }, { tab: "tn", attribute: "WIS", mode: "advantage", customTn: 5 }],
    ["values not given keep the current ones", { attribute: "CHA", mode: "disadvantage", customTn: 2 }, { tab: "attribute" }, { attribute: "CHA", mode: "disadvantage", customTn: 2 }],
    ["a d66 trigger rolls normally whatever mode it names", {}, { tab: "d66", mode: "advantage" }, { tab: "d66", mode: "normal" }],
    ["unknown values are ignored", {}, { tab: "d20", attribute: "LUCK", mode: "lucky", tn: "hard" }, { tab: "attribute", attribute: "STR", mode: "normal", customTn: 3 }],
    ["a TN below 1 is brought to 1", {}, { tab: "tn", tn: -2 }, { customTn: 1 }],
    ["a TN above the slider's 5 (a Defense of 6 or more) is kept", {}, { tab: "tn", tn: 9 }, { customTn: 9 }],
  ];
  for (const [name, start, trigger, expected] of triggers) {
    test(name, () => {
      const state = applyExternalTrigger({ ...initialDialogState(null), ...start }, trigger);
      for (const [key, value] of Object.entries(expected)) assert.equal(state[key], value, key);
    });
  }

  test("the slider's TN is a whole number 1..5; garbage changes nothing", () => {
    const state = initialDialogState(null);
    assert.equal(selectTn(state, "4").customTn, 4);
    assert.equal(selectTn(state, "0").customTn, 1);
    assert.equal(selectTn(state, ""), state);
    assert.equal(selectTn(state, "abc"), state);
  });
});

describe("Focus from a critical", () => {
  const rows = [
    ["no award, nothing to save", { focus: 3 }, false, null],
    ["one more Focus", { focus: 3 }, true, 4],
    ["up to 6", { focus: 5 }, true, 6],
    ["already at 6: nothing to save", { focus: 6 }, true, null],
    ["missing Focus counts as 0", {}, true, 1],
  ];
  for (const [name, character, award, expected] of rows) {
    test(name, () => {
      const next = characterAfterFocusAward(character, award);
      assert.equal(next === null ? null : next.focus, expected);
    });
  }
});

describe("the roller's own tests under Cursed and Crash", () => {
  // conditions, the badge of a critical, whether it earns Focus
  const rows = [
    [[], "CRITICAL! (+1 Focus)", true],
    [["Cursed"], "SUCCESS", false],
    [["Crash"], "CRITICAL! (no Focus)", false],
  ];
  for (const [conditions, badge, award] of rows) {
    test(`${conditions.join() || "no condition"}: ${badge}`, () => {
      const character = fighter({ focus: 2, activeConditions: conditions });
      const attribute = withRandomSource(faces(3), () => rollAttributeTest(character, "STR", "normal"));
      const tn = withRandomSource(faces(4), () => rollTnTest(4, "normal", character));
      for (const { result, awardFocus } of [attribute, tn]) {
        assert.equal(rollBadge(result), badge);
        assert.equal(awardFocus, award);
        assert.equal(characterAfterFocusAward(character, awardFocus)?.focus ?? null, award ? 3 : null);
      }
    });
  }
});

describe("presenting a roll", () => {
  const test1 = (fields) => ({ dieType: "test", roll1: 2, total: 2, ...fields });
  const rows = [
    ["a normal test has no strip", test1({}), null],
    ["a plain die has no strip", { dieType: "d6", roll1: 4, total: 4, advantage: true }, null],
    [
      "advantage, rerolled",
      test1({ advantage: true, rerolled: true, roll1: 6, roll2: 2 }),
      {
        title: "★ Advantage: first roll failed, rerolled",
        rule: "Reroll once only if you fail",
        boxes: [["First roll", "Discarded ✕", "Failure (6)"], ["Reroll", "Kept ✓", "Rolled 2"]],
      },
    ],
    [
      "advantage, kept",
      test1({ advantage: true, rerolled: false }),
      { title: "★ Advantage: first roll kept, no reroll", rule: "Reroll once only if you fail", boxes: [["First roll", "Kept ✓", "Rolled 2"]] },
    ],
    [
      "disadvantage, rerolled",
      test1({ disadvantage: true, rerolled: true, roll1: 1, roll2: 6 }),
      {
        title: "⚠ Disadvantage: first roll succeeded, forced reroll",
        rule: "Reroll once if you succeed",
        boxes: [["First roll", "Discarded ✕", "Rolled 1"], ["Reroll", "Kept ✓", "Failure (6)"]],
      },
    ],
    [
      "disadvantage, kept",
      test1({ disadvantage: true, rerolled: false, roll1: 6 }),
      { title: "⚠ Disadvantage: first roll failed, no reroll", rule: "Reroll once if you succeed", boxes: [["First roll", "Kept ✓", "Failure (6)"]] },
    ],
  ];
  for (const [name, entry, expected] of rows) {
    test(name, () => {
      const strip = modeStrip(entry);
      if (expected === null) {
        assert.equal(strip, null);
        return;
      }
      assert.equal(strip.title, expected.title);
      assert.equal(strip.rule, expected.rule);
      assert.deepEqual(strip.boxes.map((box) => [box.caption, box.mark, box.text]), expected.boxes);
    });
  }

  test("tone and badge follow the grading; plain dice are neutral", () => {
    const rows = [
      [{ isSuccess: true, isCritical: true }, "critical", "CRITICAL! (+1 Focus)"],
      [{ isSuccess: true, isCritical: false }, "success", "SUCCESS"],
      [{ isSuccess: false, isFailure: true }, "failure", "FAILURE"],
      [{ dieType: "d66", total: 34 }, "neutral", null],
    ];
    for (const [entry, tone, badge] of rows) {
      assert.equal(rollTone(entry), tone);
      assert.equal(rollBadge(entry), badge);
    }
  });

  test("the history shows the five rolls before the newest, and nothing for a single roll", () => {
    const log = Array.from({ length: 21 }, (_, i) => ({ id: `r${i + 1}`, label: `Roll ${i + 1}` }));
    assert.deepEqual(historyEntries(log).map((entry) => entry.id), ["r2", "r3", "r4", "r5", "r6"]);
    assert.deepEqual(historyEntries(log.slice(0, 1)), []);
    assert.deepEqual(historyEntries(log.slice(0, 3)).map((entry) => entry.id), ["r2", "r3"]);
    assert.deepEqual(historyEntries(undefined), []);
  });
});
