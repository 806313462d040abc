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

test("the detection rules read descriptions strictly", async (t) => {
  const testCases = [
    ["you before the verb", "When you are hit, make a DEX test to dodge.", "DEX"],
    ["your before the verb", "Lay your hand on a creature and make an INT roll.", "INT"],
    ["a piece opening with the verb", "  Make a successful CHA test to charm it.", "CHA"],
    ["a piece opening with attempt", "Attempt a STR test to force the door.", "STR"],
    ["a piece paying by spending", "By spending 1 Focus an ally may make a WIS test.", "WIS"],
    ["someone else's test", "The target must make a CON test or fall asleep.", null],
    ["no make or attempt", "Roll a WIS test (Prayer).", null],
    ["you roll", "Each morning you roll CON for your luck.", "CON"],
    ["you after the verb does not count", "Allies make a WIS test when you call.", null],
    ["the first accepted piece wins", "Foes make a STR test. Then you make a DEX test.", "DEX"],
    ["a question mark ends a piece", "Who knows? You make a cha test.", "CHA"],
    ["an exclamation mark ends a piece", "Listen, you fool! Make a wis test.", "WIS"],
    ["the attribute must follow the verb", "You make the STR test a thing of legend.", null],
    ["no description", undefined, null],
  ];
  for (const [title, description, want] of testCases) {
    await t.test(`test: ${title}`, () => assert.equal(skillTestAttribute(description), want));
  }

  const flagCases = [
    ["recharge this skill", hasRechargeFlag, "You can spend 1 Focus to recharge this skill.", true],
    ["recharge it", hasRechargeFlag, "Spend 2 Focus to RECHARGE IT.", true],
    ["recharging another skill", hasRechargeFlag, "Recharge one exhausted Monk skill.", false],
    ["recharge items", hasRechargeFlag, "You recharge items overnight.", false],
    ["critical then spend", hasCriticalFocusFlag, "On a critical you can spend 1 Focus to knock it Prone.", true],
    ["spend then critical", hasCriticalFocusFlag, "Spend 1 Focus after a critical hit.", true],
    ["a full stop between", hasCriticalFocusFlag, "On a critical it burns. You can spend 1 Focus to recharge this skill.", false],
    ["more than 100 characters apart", hasCriticalFocusFlag, `On a critical ${"x".repeat(101)} spend 1 Focus.`, false],
    ["a comma does not end the reach", hasCriticalFocusFlag, "Critical, you may, spend 1 Focus.", true],
  ];
  for (const [title, rule, description, want] of flagCases) {
    await t.test(`${rule.name}: ${title}`, () => assert.equal(rule(description), want));
  }

  const bareHandCases = [
    ["a claw in the name", { name: "Silver claws", description: "Your servants strike harder." }, true],
    ["a natural weapon in the name", { name: "Natural weapons", description: "" }, true],
    ["no disadvantage", { name: "Brawl", description: "Your fists have no disadvantage." }, true],
    ["do not suffer disadvantage", { name: "Fists", description: "You DO NOT SUFFER DISADVANTAGE." }, true],
    ["count as one-handed melee weapons", { name: "Offhand", description: "Fists count as one-handed melee weapons." }, true],
    ["disadvantage alone", { name: "Stumble", description: "Your attacks have disadvantage." }, false],
    ["an entry without text", {}, false],
  ];
  for (const [title, skill, want] of bareHandCases) {
    await t.test(`bare hands: ${title}`, () => assert.equal(canRollBareHandsNormally(skill), want));
  }

  const styleCases = [
    ["a template id", { id: "monk_disarm", name: "Disarm", description: "" }, true],
    ["an instance id alone", { id: "monk_disarm_1700000000000", name: "Disarm", description: "" }, false],
    ["a name, trimmed and in any case", { id: "spec_x", name: "  Phoenix Punch ", description: "" }, true],
    ["a phrase in any case", { id: "x", name: "Kick", description: "Only WHILE UNARMORED." }, true],
    ["the reversed phrase", { id: "x", name: "Kick", description: "While unarmored and unarmed, kick." }, true],
    ["the long phrase", { id: "x", name: "Kick", description: "When not wearing armor, wielding a weapon, or carrying a shield." }, true],
    ["armour mentioned otherwise", { id: "x", name: "Iron body", description: "Your body is armor." }, false],
    ["nothing at all", null, false],
  ];
  for (const [title, skill, want] of styleCases) {
    await t.test(`unarmed style: ${title}`, () => assert.equal(skillRequiresFreeMonkStyle(skill), want));
  }
});
