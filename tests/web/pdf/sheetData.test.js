import { test } from "node:test";
import assert from "node:assert/strict";

import { sheetData } from "../../../web/src/pdf/sheetData.js";
import { makeCharacter } from "../fixtures/characters.js";

test("the printed classes keep the class table's order, whatever the record's key order", () => {
  const cases = [
    [{ Wizard: 1, Cleric: 1 }, "Cleric Lv.1, Wizard Lv.1"],
    [{ Warlock: 2, Monk: 0, Fighter: 3, Diplomatic: 1 }, "Diplomatic Lv.1, Fighter Lv.3, Warlock Lv.2"],
    [{}, ""],
  ];
  for (const [classLevels, expected] of cases) {
    assert.equal(sheetData(makeCharacter({ classLevels })).identity.classes, expected, JSON.stringify(classLevels));
  }
});
