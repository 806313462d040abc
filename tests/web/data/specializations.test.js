import { test } from "node:test";
import assert from "node:assert/strict";

import { VAELMOOR_CLASSES } from "../../../web/src/data/classes.js";
import {
  GADGET_FUNCTIONS,
  findGadgetFunction,
  findGadgetFunctionByName,
  gadgetFunctionsForSkill,
} from "../../../web/src/data/gadgetFunctions.js";
import { REFINED_WIRING_DESCRIPTION, VAELMOOR_SPECIALIZATIONS } from "../../../web/src/data/specializations.js";
import { applyRefinedWiring } from "../../../web/src/rules/gadgets/refinedWiring.js";
import { hasCriticalFocusFlag, hasRechargeFlag } from "../../../web/src/rules/skills/skillText.js";
import { SPECIALIZATION_TABLE } from "../fixtures/specializationTable.js";

const CLASS_NAMES = VAELMOOR_CLASSES.map((record) => record.name);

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
