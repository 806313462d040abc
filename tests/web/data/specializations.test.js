import { test } from "node:test";
import assert from "node:assert/strict";

import { VAELMOOR_CLASSES } from "../../../web/src/data/classes.js";
import {
  GADGET_FUNCTIONS,
  findGadgetFunction,
  findGadgetFunctionByName,
  gadgetFunctionsForSkill,
} from "../../../web/src/data/gadgetFunctions.js";
import {
  REFINED_WIRING_DESCRIPTION,
  VAELMOOR_SPECIALIZATIONS,
  applyRefinedWiring,
  classLevelsAfterAdvancing,
  eligibleSpecializations,
  refinedWiringEligible,
  refinedWiringPrice,
  specializationAbilitySkills,
} from "../../../web/src/data/specializations.js";
import { hasCriticalFocusFlag, hasRechargeFlag } from "../../../web/src/rules/skills/skillText.js";
import { SPECIALIZATION_TABLE } from "../fixtures/specializationTable.js";

const CLASS_NAMES = VAELMOOR_CLASSES.map((record) => record.name);
const noLevels = () => Object.fromEntries(CLASS_NAMES.map((name) => [name, 0]));

test("the specialization table matches the rules table row by row", () => {
  const problems = [];
  if (VAELMOOR_SPECIALIZATIONS.length !== SPECIALIZATION_TABLE.length) {
    problems.push(`${VAELMOOR_SPECIALIZATIONS.length} specializations, the table has ${SPECIALIZATION_TABLE.length}`);
  }
  SPECIALIZATION_TABLE.forEach((row, index) => {
    const record = VAELMOOR_SPECIALIZATIONS[index] ?? {};
    const actual = {
      name: record.name,
      requirements: record.requirements,
      abilities: (record.abilities ?? []).map((entry) => ({ name: entry.name, typeTags: entry.typeTags })),
    };
    if (JSON.stringify(actual) !== JSON.stringify(row)) {
      problems.push(`#${index + 1}: ${JSON.stringify(actual)} should be ${JSON.stringify(row)}`);
    }
    if (typeof record.description !== "string" || record.description.trim().length < 30) {
      problems.push(`${row.name}: description missing or too thin`);
    }
    for (const entry of record.abilities ?? []) {
      if (typeof entry.description !== "string" || entry.description.trim().length < 30) {
        problems.push(`${row.name} / ${entry.name}: ability text missing or too thin`);
      }
      if ("className" in entry || "focusCost" in entry) {
        problems.push(`${row.name} / ${entry.name}: abilities carry no className or focusCost`);
      }
      // The sheet would offer a Recharge or a "Critical effect" use that no ability has.
      if (hasRechargeFlag(entry.description) || hasCriticalFocusFlag(entry.description)) {
        problems.push(`${row.name} / ${entry.name}: text raises the recharge or critical-Focus flag`);
      }
    }
  });
  assert.deepEqual(problems, []);
});

test("every requirement names a class of the class table", () => {
  const dangling = VAELMOOR_SPECIALIZATIONS.flatMap((record) =>
    Object.keys(record.requirements)
      .filter((className) => !CLASS_NAMES.includes(className))
      .map((className) => `${record.name}: ${className}`));
  assert.deepEqual(dangling, []);
});

test("the Refined wiring ability carries the rule text", () => {
  const wirelinker = VAELMOOR_SPECIALIZATIONS.find((record) => record.name === "Wirelinker");
  assert.equal(wirelinker.abilities[1].description, REFINED_WIRING_DESCRIPTION);
});

test("eligibility looks at the class levels after the level being taken", async (t) => {
  const names = (character, levels) => eligibleSpecializations(character, levels).map((record) => record.name);

  await t.test("Cleric 2 and Diplomatic 1 advancing Diplomatic is offered Oracle and nothing needing another class", () => {
    const character = { classLevels: { ...noLevels(), Cleric: 2, Diplomatic: 1 } };
    assert.deepEqual(names(character, classLevelsAfterAdvancing(character.classLevels, "Diplomatic")), ["Oracle"]);
    assert.deepEqual(names(character), []);
  });

  await t.test("four levels in one class, or two pairs, open every satisfied path", () => {
    const levels = { ...noLevels(), Fighter: 4, Rogue: 2, Wizard: 1 };
    assert.deepEqual(names({ classLevels: levels }, levels), ["Warrior", "Ranger"]);
  });

  await t.test("a character with a specialization is never offered another", () => {
    const levels = { ...noLevels(), Cleric: 4 };
    assert.deepEqual(names({ specialization: "Exarch", classLevels: levels }, levels), []);
  });

  await t.test("advancing does not touch the levels passed in", () => {
    const levels = { Cleric: 1 };
    assert.deepEqual(classLevelsAfterAdvancing(levels, "Monk"), { Cleric: 1, Monk: 1 });
    assert.deepEqual(levels, { Cleric: 1 });
  });
});

test("a chosen specialization adds its abilities once", () => {
  const ranger = VAELMOOR_SPECIALIZATIONS.find((record) => record.name === "Ranger");
  const owned = [{ id: "x", name: "Trailblender", origin: "Class" }];
  assert.deepEqual(specializationAbilitySkills(ranger, owned, 1700000000000), [
    {
      id: "spec_animal_follower_1700000000000",
      name: "Animal follower",
      description: ranger.abilities[0].description,
      typeTags: ["Passive"],
      origin: "Specialization",
      exhausted: false,
    },
  ]);
});

// ---------------------------------------------------------------------------------------------
// Gadget functions and Refined wiring

test("the gadget function table is consistent with the Tinker skills", async (t) => {
  const tinker = VAELMOOR_CLASSES.find((record) => record.name === "Tinker");
  const functionSkills = tinker.skills.filter((skill) => skill.name.endsWith("Functions"));

  await t.test("ids are unique and every function names a Tinker skill that exists", () => {
    assert.equal(new Set(GADGET_FUNCTIONS.map((record) => record.id)).size, GADGET_FUNCTIONS.length);
    const tinkerIds = tinker.skills.map((skill) => skill.id);
    const dangling = GADGET_FUNCTIONS
      .filter((record) => record.associatedSkillId !== null && !tinkerIds.includes(record.associatedSkillId))
      .map((record) => `${record.id}: ${record.associatedSkillId}`);
    assert.deepEqual(dangling, []);
  });

  await t.test("every Functions skill unlocks at least one function", () => {
    const empty = functionSkills.filter((skill) => gadgetFunctionsForSkill(skill.id).length === 0);
    assert.deepEqual(empty.map((skill) => skill.name), []);
  });

  await t.test("each function has a name, a complexity and rules text; modes carry a complexity", () => {
    const problems = GADGET_FUNCTIONS.flatMap((record) => {
      const found = [];
      if (!Number.isInteger(record.complexity) || record.complexity < 0) found.push(`${record.id}: complexity`);
      if (typeof record.description !== "string" || record.description.length < 30) found.push(`${record.id}: text`);
      for (const mode of record.modes ?? []) {
        if (!Number.isInteger(mode.complexity) || !mode.name) found.push(`${record.id}: mode ${mode.name}`);
      }
      return found;
    });
    assert.deepEqual(problems, []);
  });

  await t.test("the starter gadget's three functions exist and add up to its complexity of 4", () => {
    const starter = ["Tinker's weapon", "Luminescence", "Light folding armor"].map((name) => findGadgetFunctionByName(name));
    assert.ok(starter.every(Boolean));
    const gadget = { id: "gadget_starter", functions: starter.map((record) => record.name) };
    const result = applyRefinedWiring({ skills: [], gadgets: [gadget] });
    assert.equal(result.gadgets[0].totalComplexity, 4);
  });

  await t.test("names with a parenthesised suffix find their function, other prefixes do not", () => {
    assert.equal(findGadgetFunctionByName("Smoke puff (left arm)")?.id, "smoke_puff");
    assert.equal(findGadgetFunctionByName("Smoke puffs"), undefined);
    assert.equal(findGadgetFunction("smoke_puff").name, "Smoke puff");
  });
});

const SNEAKY = findGadgetFunction("silent_gears");
const TRICKY = findGadgetFunction("smoke_puff");
const UTILITY = findGadgetFunction("multitool");
const OTHER = findGadgetFunction("acid_jet");

function wirelinker(extraSkills = [], gadgets = []) {
  return {
    skills: [
      { id: "spec_refined_wiring_1", name: "Refined wiring", origin: "Specialization", description: REFINED_WIRING_DESCRIPTION },
      { id: "tinker_sneaky_1700000000000_ab", name: "Sneaky Functions", origin: "Class" },
      { id: "tinker_tricky", name: "Tricky Functions", origin: "Class" },
      { id: "tinker_utility_1700000000000_3rd", name: "Utility Functions", origin: "Class" },
      { id: "tinker_elemental_acid_1", name: "Acid Functions", origin: "Class" },
      ...extraSkills,
    ],
    gadgets,
  };
}

test("Refined wiring eligibility", () => {
  const withoutAbility = { skills: wirelinker().skills.filter((skill) => skill.name !== "Refined wiring") };
  const withoutSneaky = { skills: wirelinker().skills.filter((skill) => skill.name !== "Sneaky Functions") };
  const lookalikeId = { skills: [wirelinker().skills[0], { id: "tinker_sneakyish", name: "Sneaky Functions" }] };
  const cases = [
    ["a known Sneaky function with the ability", wirelinker(), SNEAKY, true],
    ["a Tricky skill owned under its bare template id", wirelinker(), TRICKY, true],
    ["a Utility function", wirelinker(), UTILITY, true],
    ["an Acid function is never free", wirelinker(), OTHER, false],
    ["without Refined wiring", withoutAbility, SNEAKY, false],
    ["a Wirelinker who does not own Sneaky Functions", withoutSneaky, SNEAKY, false],
    ["an id that only starts with the template id", lookalikeId, SNEAKY, false],
  ];
  for (const [label, character, gadgetFunction, expected] of cases) {
    assert.equal(refinedWiringEligible(character, gadgetFunction), expected, label);
  }
});

test("Refined wiring price of adding a function now", () => {
  const luminescence = findGadgetFunction("luminescence");
  const inUseById = [{ id: "g1", functionIds: ["smoke_puff"] }];
  const inUseByName = [{ id: "g1", functions: ["Smoke puff (chest)"] }];
  const cases = [
    ["first use of an eligible function is free", wirelinker(), TRICKY, undefined, [], 0],
    ["a gadget already using it by id", wirelinker(), TRICKY, undefined, inUseById, 2],
    ["a name-only gadget already using it", wirelinker(), TRICKY, undefined, inUseByName, 2],
    ["the character's own gadgets when no list is given", wirelinker([], inUseById), TRICKY, undefined, undefined, 2],
    ["not eligible pays the function's complexity", wirelinker(), OTHER, undefined, [], 2],
    ["not eligible pays the chosen mode's complexity", wirelinker(), luminescence, luminescence.modes[1], [], 2],
    ["a mode may be given by index", wirelinker(), luminescence, 0, [], 1],
    ["a function without complexity costs 0", { skills: [] }, { id: "x", name: "X" }, undefined, [], 0],
  ];
  for (const [label, character, gadgetFunction, mode, gadgets, expected] of cases) {
    assert.equal(refinedWiringPrice(character, gadgetFunction, mode, gadgets), expected, label);
  }
});

test("applying Refined wiring across gadgets", async (t) => {
  await t.test("only the first use across all gadgets is free; a second gadget pays full cost", () => {
    const character = wirelinker([], [
      { id: "g1", functionIds: ["smoke_puff", "acid_jet"] },
      { id: "g2", functionIds: ["smoke_puff", "multitool"] },
    ]);
    const result = applyRefinedWiring(character);
    assert.deepEqual(
      result.gadgets.map((gadget) => [gadget.totalComplexity, gadget.refinedWiringFreeIds]),
      [[2, ["smoke_puff"]], [2, ["multitool"]]],
    );
    assert.equal(character.gadgets[0].totalComplexity, undefined, "the input is not changed");
  });

  await t.test("a Wirelinker without Sneaky Functions pays for sneaky functions", () => {
    const character = wirelinker([], [{ id: "g1", functionIds: ["silent_gears", "chameleon_cloak"] }]);
    character.skills = character.skills.filter((skill) => skill.name !== "Sneaky Functions");
    const [gadget] = applyRefinedWiring(character).gadgets;
    assert.deepEqual([gadget.totalComplexity, gadget.refinedWiringFreeIds], [3, []]);
  });

  await t.test("name-only gadgets are resolved, including parenthesised names; unknown names cost nothing", () => {
    const character = wirelinker([], [
      { id: "g1", functionIds: [], functions: ["Smoke puff (left arm)", "Luminescence", "Lost invention"] },
      { id: "g2", functions: ["Smoke puff"] },
    ]);
    const result = applyRefinedWiring(character);
    assert.deepEqual(
      result.gadgets.map((gadget) => [gadget.totalComplexity, gadget.refinedWiringFreeIds]),
      [[1, ["smoke_puff"]], [2, []]],
    );
  });

  await t.test("the selected mode sets the cost of a paid function", () => {
    const character = { skills: [], gadgets: [{ id: "g1", functionIds: ["luminescence", "reinforced_plating"], functionModes: { reinforced_plating: 1 } }] };
    assert.equal(applyRefinedWiring(character).gadgets[0].totalComplexity, 4);
  });

  await t.test("an outdated Refined wiring text is replaced", () => {
    const character = wirelinker();
    character.skills[0] = { ...character.skills[0], description: "Old wording." };
    assert.equal(applyRefinedWiring(character).skills[0].description, REFINED_WIRING_DESCRIPTION);
  });

  await t.test("nothing to change returns the same record", () => {
    const once = applyRefinedWiring(wirelinker([], [{ id: "g1", functionIds: ["smoke_puff"] }]));
    assert.equal(applyRefinedWiring(once), once);
    const plain = { name: "No gadgets" };
    assert.equal(applyRefinedWiring(plain), plain);
  });
});
