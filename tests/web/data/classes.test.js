import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";

import { VAELMOOR_CLASSES } from "../../../web/src/data/classes.js";
import {
  canRollBareHandsNormally,
  hasCriticalFocusFlag,
  hasRechargeFlag,
  skillTestAttribute,
} from "../../../web/src/rules/skills/skillText.js";
import { skillRequiresFreeMonkStyle } from "../../../web/src/rules/skills/monk.js";
import { CLASS_TABLES as TABLES_A } from "../fixtures/classTablesA.js";

const FIXTURE_B = new URL("../fixtures/classTablesB.js", import.meta.url);

const TABLES_B = existsSync(FIXTURE_B) ? (await import(FIXTURE_B.href)).CLASS_TABLES : null;

const SKIP_B = TABLES_B ? false : "tests/web/fixtures/classTablesB.js is missing: Rogue, Tinker, Warlock and Wizard are not checked";

const CLASS_ORDER = ["Cleric", "Diplomatic", "Fighter", "Monk", "Rogue", "Tinker", "Warlock", "Wizard"];

function templateProblems(table) {
  const record = VAELMOOR_CLASSES.find((entry) => entry.name === table.name);
  if (!record) return [`${table.name}: class missing`];
  const problems = [];
  if (typeof record.description !== "string" || record.description.trim() === "") {
    problems.push(`${table.name}: no class description`);
  }
  if (JSON.stringify(record.defaultStartingSkills) !== JSON.stringify(table.defaults)) {
    problems.push(`${table.name}: defaults ${JSON.stringify(record.defaultStartingSkills)}`);
  }
  if (JSON.stringify(record.skills.slice(0, 2).map((skill) => skill.name)) !== JSON.stringify(table.defaults)) {
    problems.push(`${table.name}: the defaults are not the first two skills`);
  }
  if (record.skills.length !== table.rows.length) {
    problems.push(`${table.name}: ${record.skills.length} skills, the table has ${table.rows.length}`);
  }
  table.rows.forEach((row, index) => {
    const skill = record.skills[index] ?? {};
    const fields = ["id", "name", "className", "description", "typeTags", "origin"];
    if (row.cost !== null) fields.push("focusCost");
    const expected = { id: row.id, name: row.name, className: table.name, typeTags: row.tags, origin: "Class" };
    const actual = { id: skill.id, name: skill.name, className: skill.className, typeTags: skill.typeTags, origin: skill.origin };
    if (JSON.stringify(actual) !== JSON.stringify(expected)) {
      problems.push(`${table.name} #${index + 1}: ${JSON.stringify(actual)} should be ${JSON.stringify(expected)}`);
    }
    if ((skill.focusCost ?? null) !== row.cost) {
      problems.push(`${table.name} #${index + 1} ${row.name}: focusCost ${skill.focusCost} should be ${row.cost ?? "absent"}`);
    }
    if (JSON.stringify(Object.keys(skill)) !== JSON.stringify(fields)) {
      problems.push(`${table.name} #${index + 1} ${row.name}: fields ${Object.keys(skill).join(", ")}`);
    }
  });
  return problems;
}

// What the sheet reads from a description. An owned skill has an instance id, never the
// template id, so the unarmed style must come from the text itself.
function detectedFacts(skill) {
  const owned = { ...skill, id: `${skill.id}_1700000000000` };
  const flags =
    (hasRechargeFlag(skill.description) ? "R" : "") +
    (hasCriticalFocusFlag(skill.description) ? "C" : "") +
    (skillRequiresFreeMonkStyle(owned) ? "U" : "") +
    (canRollBareHandsNormally(skill) ? "B" : "");
  return { test: skillTestAttribute(skill.description), flags };
}

function descriptionProblems(table) {
  const record = VAELMOOR_CLASSES.find((entry) => entry.name === table.name);
  if (!record) return [`${table.name}: class missing`];
  const problems = [];
  table.rows.forEach((row, index) => {
    const skill = record.skills[index];
    if (!skill) return;
    if (typeof skill.description !== "string" || skill.description.trim().length < 20) {
      problems.push(`${row.name}: the description is missing or too short to play from`);
      return;
    }
    const facts = detectedFacts(skill);
    if (facts.test !== row.test || facts.flags !== row.flags) {
      problems.push(`${row.name}: yields test ${facts.test} and flags "${facts.flags}", the table says ${row.test} and "${row.flags}"`);
    }
  });
  return problems;
}

test("the classes come in their fixed order", () => {
  assert.deepEqual(
    VAELMOOR_CLASSES.map((record) => record.name),
    CLASS_ORDER,
  );
  assert.deepEqual(TABLES_A.map((table) => table.name), CLASS_ORDER.slice(0, 4));
  if (TABLES_B) assert.deepEqual(TABLES_B.map((table) => table.name), CLASS_ORDER.slice(4));
});

test("Cleric, Diplomatic, Fighter and Monk templates match their tables", () => {
  assert.deepEqual(TABLES_A.flatMap(templateProblems), []);
});

test("Rogue, Tinker, Warlock and Wizard templates match their tables", { skip: SKIP_B }, () => {
  assert.deepEqual(TABLES_B.flatMap(templateProblems), []);
});

test("every Cleric, Diplomatic, Fighter and Monk description yields exactly its test and flags", () => {
  assert.deepEqual(TABLES_A.flatMap(descriptionProblems), []);
});

test("every Rogue, Tinker, Warlock and Wizard description yields exactly its test and flags", { skip: SKIP_B }, () => {
  assert.deepEqual(TABLES_B.flatMap(descriptionProblems), []);
});

test("template ids are unique over all classes", () => {
  const seen = new Set();
  const duplicates = [];
  for (const record of VAELMOOR_CLASSES) {
    for (const skill of record.skills) {
      if (seen.has(skill.id)) duplicates.push(skill.id);
      seen.add(skill.id);
    }
  }
  assert.deepEqual(duplicates, []);
});

test("the class table cannot be changed at run time", () => {
  const [cleric] = VAELMOOR_CLASSES;
  assert.throws(() => VAELMOOR_CLASSES.push({ name: "Bard" }), TypeError);
  assert.throws(() => { cleric.defaultStartingSkills[0] = "Bless"; }, TypeError);
  assert.throws(() => { cleric.skills[0].description = "changed"; }, TypeError);
  assert.throws(() => cleric.skills[1].typeTags.push("Passive"), TypeError);
});
