import { test } from "node:test";
import assert from "node:assert/strict";

import {
  CONDITION_CATEGORIES,
  VAELMOOR_CONDITIONS,
  findCondition,
} from "../../../web/src/data/conditions.js";
import { CONDITION_TABLE } from "../fixtures/conditionTable.js";

test("the condition table matches the rules table row by row", () => {
  const problems = [];
  if (VAELMOOR_CONDITIONS.length !== CONDITION_TABLE.length) {
    problems.push(`${VAELMOOR_CONDITIONS.length} conditions, the table has ${CONDITION_TABLE.length}`);
  }
  CONDITION_TABLE.forEach((row, index) => {
    const record = VAELMOOR_CONDITIONS[index] ?? {};
    const actual = {
      name: record.name,
      category: record.category,
      test: record.testAttributeToEnd ?? null,
      focus: record.canEndWithFocus ?? null,
    };
    if (JSON.stringify(actual) !== JSON.stringify(row)) {
      problems.push(`#${index + 1}: ${JSON.stringify(actual)} should be ${JSON.stringify(row)}`);
    }
    // Every test to end in the table is rolled with disadvantage; no other row carries the flag.
    const disadvantage = record.testDisadvantage ?? false;
    if (disadvantage !== (row.test !== null)) {
      problems.push(`${row.name}: testDisadvantage ${record.testDisadvantage}`);
    }
    if (typeof record.description !== "string" || record.description.trim().length < 40) {
      problems.push(`${row.name}: the rules description is missing or too thin`);
    }
    const allowed = ["name", "description", "category", "testAttributeToEnd", "testDisadvantage", "canEndWithFocus"];
    const extra = Object.keys(record).filter((key) => !allowed.includes(key));
    if (extra.length > 0) problems.push(`${row.name}: unexpected fields ${extra.join(", ")}`);
  });
  assert.deepEqual(problems, []);
});

test("condition records are read-only, uniquely named and found by exact name", () => {
  assert.ok(Object.isFrozen(VAELMOOR_CONDITIONS));
  assert.ok(VAELMOOR_CONDITIONS.every((record) => Object.isFrozen(record)));
  assert.equal(new Set(VAELMOOR_CONDITIONS.map((record) => record.name)).size, VAELMOOR_CONDITIONS.length);
  assert.ok(VAELMOOR_CONDITIONS.every((record) => CONDITION_CATEGORIES.includes(record.category)));
  assert.equal(findCondition("Dying").testAttributeToEnd, "CON");
  assert.equal(findCondition("dying"), undefined);
});
