import { test, describe } from "node:test";
import assert from "node:assert/strict";

import {
  addConsumableEntry,
  deactivateCondition,
  endTestMode,
  endTestOptions,
  filterConditions,
  removeWarlockEffect,
  rollEndTest,
  spendFocusOnCondition,
  toggleCondition,
  toggleConsumableMark,
} from "../../../../web/src/rules/conditions/conditionRules.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { told } from "../../helpers/dialogs.js";
import { makeCharacter } from "../../fixtures/characters.js";
import { faces } from "../../helpers/dice.js";

const hero = makeCharacter;

// An `ask` that answers from a list and records each question.
function answers(...replies) {
  const asked = [];
  const ask = (question) => {
    asked.push(question);
    return replies.shift() ?? false;
  };
  return { ask, asked };
}

const PLANTFOLK_POISON = "This Plantfolk character is immune to Poisoned. Apply the condition anyway?";

describe("applying and removing conditions", () => {
  const rows = [
    ["a plain condition is applied without a question", hero(), "Bleeding", [], []],
    ["Plantfolk, yes: applied and remembered", hero({ race: "Plantfolk" }), "Poisoned", [true], [PLANTFOLK_POISON]],
    ["Plantfolk, no: nothing changes", hero({ race: "Plant folk" }), "Poisoned", [false], [PLANTFOLK_POISON]],
    [
      "Awareness, yes",
      hero({ skills: [{ name: "Awareness" }] }),
      "Surprised",
      [true],
      ["This character is immune to Surprised. Apply the condition anyway?"],
    ],
    ["Surprised without Awareness", hero(), "Surprised", [], []],
    ["Poisoned for anyone else", hero({ race: "Elf" }), "Poisoned", [], []],
  ];
  for (const [name, character, condition, replies, questions] of rows) {
    test(name, () => {
      const { ask, asked } = answers(...replies);
      const next = toggleCondition(character, condition, ask);
      assert.deepEqual(asked, questions);
      if (replies[0] === false) {
        assert.equal(next, null);
        return;
      }
      assert.deepEqual(next.activeConditions, [condition]);
      const overridden = character.race !== "Human" && character.race !== "Elf";
      assert.deepEqual(next.plantfolkConditionOverrides ?? [], overridden ? [condition] : []);
    });
  }

  test("removing a condition drops its potion mark, its override and the resistance types", () => {
    const before = hero({
      race: "Plantfolk",
      activeConditions: ["Poisoned", "Resistant to Damage", "Blessed"],
      consumableConditions: ["Poisoned", "Resistant to Damage"],
      plantfolkConditionOverrides: ["Poisoned"],
      resistanceDamageTypes: ["Fire", "Cold"],
    });
    const withoutPoison = toggleCondition(before, "Poisoned", () => assert.fail("removing asks nothing"));
    assert.deepEqual(withoutPoison.activeConditions, ["Resistant to Damage", "Blessed"]);
    assert.deepEqual(withoutPoison.consumableConditions, ["Resistant to Damage"]);
    assert.deepEqual(withoutPoison.plantfolkConditionOverrides, []);
    assert.deepEqual(withoutPoison.resistanceDamageTypes, ["Fire", "Cold"]);

    const withoutResistance = deactivateCondition(withoutPoison, "Resistant to Damage");
    assert.deepEqual(withoutResistance.activeConditions, ["Blessed"]);
    assert.deepEqual(withoutResistance.resistanceDamageTypes, []);
  });
});

describe("tests to end", () => {
  const modes = [
    ["Bleeding is rolled with disadvantage", hero(), "Bleeding", "disadvantage"],
    ["Blessed lifts the disadvantage", hero({ activeConditions: ["Blessed"] }), "Bleeding", "normal"],
    ["an Elf against Charmed: advantage and disadvantage cancel", hero({ race: "Elf" }), "Charmed", "normal"],
    ["an Elf against Charmed while Blessed: advantage", hero({ race: "Elf", activeConditions: ["Blessed"] }), "Charmed", "advantage"],
    ["Elven resolve works for any race", hero({ skills: [{ name: "Elven resolve" }], activeConditions: ["Blessed"] }), "Panicked", "advantage"],
    ["a Half-elf against Frightened while Blessed", hero({ race: "Half-elf", activeConditions: ["Blessed"] }), "Frightened", "advantage"],
    ["Elven heritage does not cover Dominated", hero({ skills: [{ name: "Elven heritage" }] }), "Dominated", "disadvantage"],
    ["an Elf against Confused gets no help", hero({ race: "Elf" }), "Confused", "disadvantage"],
  ];
  for (const [name, character, condition, mode] of modes) {
    test(name, () => assert.equal(endTestMode(character, condition), mode));
  }

  test("Burning also offers the Action on the ground, always normal; conditions without a test offer none", () => {
    const burning = hero({ activeConditions: ["Burning", "Prone"] });
    assert.deepEqual(
      endTestOptions(burning, "Burning").map(({ attribute, mode, label }) => [attribute, mode, label]),
      [["DEX", "disadvantage", null], ["DEX", "normal", "Use Action: normal DEX"]],
    );
    assert.deepEqual(endTestOptions(burning, "Prone"), []);
    assert.deepEqual(endTestOptions(hero(), "Burning"), [], "only active conditions are tested");
  });

  const rolls = [
    // name, extra conditions, condition, mode, dice, focus after, conditions after, critical
    ["a failed test leaves everything", [], "Bleeding", "disadvantage", [4], 2, ["Bleeding"], false],
    ["a success ends it", [], "Bleeding", "disadvantage", [2, 1], 2, [], false],
    ["ending Dying leaves Unconscious", [], "Dying", "normal", [1], 2, ["Unconscious"], false],
    ["ending Panicked leaves Frightened", [], "Panicked", "normal", [2], 2, ["Frightened"], false],
    ["a critical ends it and earns Focus", [], "Bleeding", "normal", [3], 3, [], true],
    ["Cursed: the critical is a plain success, no Focus", ["Cursed"], "Bleeding", "normal", [3], 2, ["Cursed"], false],
    ["Crash: a critical earns no Focus", ["Crash"], "Bleeding", "normal", [3], 2, ["Crash"], true],
    ["Crash's own critical earns no Focus either", [], "Crash", "normal", [3], 2, [], true],
  ];
  for (const [name, extra, condition, mode, dice, focusAfter, after, critical] of rolls) {
    test(name, () => {
      const character = hero({ activeConditions: [...extra, condition] });
      const outcome = withRandomSource(faces(...dice), () => rollEndTest(character, condition, "CON", mode));
      assert.equal(outcome.roll.label, `CON test to end ${condition}`);
      assert.equal(outcome.roll.isCritical, critical);
      assert.equal(outcome.character.focus, focusAfter);
      assert.deepEqual(outcome.character.activeConditions, after);
    });
  }

  test("the Cursed or Crash note follows the grading text, which promises no Focus", () => {
    const notes = [
      ["Cursed", "CRITICAL! Roll 3 == 3. Magnificent success (no Focus) Cursed: critical treated as success."],
      ["Crash", "CRITICAL! Roll 3 == 3. Magnificent success (no Focus) Crash: a critical earns no Focus."],
    ];
    for (const [spoiler, details] of notes) {
      const character = hero({ activeConditions: [spoiler, "Sickened"] });
      const { roll } = withRandomSource(faces(3), () => rollEndTest(character, "Sickened", "CON", "normal"));
      assert.equal(roll.details, details);
      assert.equal(roll.isSuccess, true);
    }
  });

  test("Focus from a critical stops at 6", () => {
    const character = hero({ focus: 6, activeConditions: ["Bleeding"] });
    const outcome = withRandomSource(faces(3), () => rollEndTest(character, "Bleeding", "CON", "normal"));
    assert.equal(outcome.character.focus, 6);
  });

  test("the effective score is tested", () => {
    const character = hero({ activeConditions: ["Bleeding"], temporaryEffects: ["Troll blood: +1 CON"] });
    const { roll } = withRandomSource(faces(4), () => rollEndTest(character, "Bleeding", "CON", "normal"));
    assert.equal(roll.targetNumber, 4);
    assert.equal(roll.isCritical, true);
  });
});

describe("ending with Focus", () => {
  const rows = [
    ["too little Focus", hero({ focus: 2, activeConditions: ["Charmed"] }), "Charmed", { message: "You only have 2 Focus. 3 Focus is required." }],
    ["enough Focus ends a Harmful condition", hero({ focus: 4, activeConditions: ["Charmed", "Prone"] }), "Charmed", { focus: 1, conditions: ["Prone"] }],
    ["a beneficial one is kept going", hero({ focus: 1, activeConditions: ["Flying"] }), "Flying", { focus: 0, conditions: ["Flying"] }],
    ["a condition Focus cannot end", hero({ focus: 6, activeConditions: ["Prone"] }), "Prone", { message: "Prone cannot be ended with Focus." }],
  ];
  for (const [name, character, condition, expected] of rows) {
    test(name, () => {
      const { result, alerts } = told(() => spendFocusOnCondition(character, condition));
      if (expected.message) {
        assert.deepEqual({ result, alerts }, { result: null, alerts: [expected.message] });
        return;
      }
      assert.deepEqual(alerts, []);
      assert.equal(result.focus, expected.focus);
      assert.deepEqual(result.activeConditions, expected.conditions);
    });
  }
});

describe("consumables", () => {
  test("the potion mark toggles on an active condition only", () => {
    const character = hero({ activeConditions: ["Hasted"] });
    const marked = toggleConsumableMark(character, "Hasted");
    assert.deepEqual(marked.consumableConditions, ["Hasted"]);
    assert.deepEqual(toggleConsumableMark(marked, "Hasted").consumableConditions, []);
    assert.equal(toggleConsumableMark(character, "Flying"), character);
  });

  const rows = [
    ["a condition name in any case applies it as a potion effect", hero(), "  hasted ", [], { conditions: ["Hasted"], marks: ["Hasted"] }],
    [
      "an immune Plantfolk is asked; yes applies it",
      hero({ race: "Plantfolk" }),
      "Poisoned",
      [true],
      { conditions: ["Poisoned"], marks: ["Poisoned"], overrides: ["Poisoned"], asked: [PLANTFOLK_POISON] },
    ],
    ["an immune Plantfolk who says no: nothing", hero({ race: "Plantfolk" }), "poisoned", [false], null],
    ["any other text becomes a consumable effect", hero(), "Potion of giant strength: +1 STR", [], { effect: "Potion of giant strength: +1 STR" }],
    ["an empty field says so and changes nothing", hero(), "   ", [], { message: "Type a potion effect or a condition name first." }],
  ];
  for (const [name, character, text, replies, expected] of rows) {
    test(name, () => {
      const { ask, asked } = answers(...replies);
      const { result: next, alerts } = told(() => addConsumableEntry(character, text, ask));
      if (expected === null) {
        assert.deepEqual({ next, alerts }, { next: null, alerts: [] });
        return;
      }
      if (expected.message) {
        assert.deepEqual({ next, alerts }, { next: null, alerts: [expected.message] });
        return;
      }
      assert.deepEqual(alerts, []);
      assert.deepEqual(asked, expected.asked ?? []);
      if (expected.effect) {
        assert.equal(next.temporaryEffects.length, 1);
        assert.equal(next.temporaryEffects[0].text, expected.effect);
        assert.equal(next.temporaryEffects[0].expiresOnLongRest, true);
        assert.deepEqual(next.activeConditions, []);
        return;
      }
      assert.deepEqual(next.activeConditions, expected.conditions);
      assert.deepEqual(next.consumableConditions, expected.marks);
      assert.deepEqual(next.plantfolkConditionOverrides ?? [], expected.overrides ?? []);
    });
  }
});

describe("warlock effects", () => {
  test("removing one ends only the conditions no other effect still grants", () => {
    const character = hero({
      activeConditions: ["Flying", "Invisible", "Prone"],
      warlockEffects: [
        { id: "sacrifice", name: "Sacrifice: Succubus", grantedConditions: ["Flying", "Invisible"] },
        { id: "wreath", name: "Wreath of shadows", grantedConditions: ["Flying"] },
      ],
    });
    const next = removeWarlockEffect(character, 0);
    assert.deepEqual(next.warlockEffects.map((effect) => effect.id), ["wreath"]);
    assert.deepEqual(next.activeConditions, ["Flying", "Prone"]);
    assert.deepEqual(removeWarlockEffect(next, 0).activeConditions, ["Prone"]);
    assert.equal(removeWarlockEffect(character, 5), character, "an index out of range changes nothing");
  });
});

describe("the condition list", () => {
  test("search looks at names and descriptions, in any case; the filter picks a category", () => {
    assert.ok(filterConditions("BURN", "ALL").some((condition) => condition.name === "Burning"));
    assert.deepEqual(
      filterConditions("", "Sense").map((condition) => condition.name),
      ["Catvision", "Darkvision", "Magesight", "Telepathic", "Truesight"],
    );
    const byDescription = filterConditions("resurrection", "ALL").map((condition) => condition.name);
    assert.deepEqual(byDescription, ["Dead"]);
    assert.deepEqual(filterConditions("darkness", "Beneficial"), []);
    assert.equal(filterConditions("", "ALL").length, 66);
  });
});
