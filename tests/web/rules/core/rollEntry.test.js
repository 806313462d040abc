import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { dieRollEntry, rolledBy } from "../../../../web/src/rules/core/rollEntry.js";

// The log is shared by the roster: after a switch of character, a card must still say whose it was.
describe("the roller of a roll entry", () => {
  const entry = dieRollEntry({ dieType: "d6", label: "1d6 Roll", roll1: 4, details: "Rolled 4" }, 1730000000000);
  const aria = { id: "char_1", name: "Aria" };
  const cases = [
    ["names the character who rolled", entry, aria, { characterId: "char_1", characterName: "Aria" }],
    ["keeps a roller already named", { ...entry, characterId: "char_2", characterName: "Bram" }, aria, { characterId: "char_2", characterName: "Bram" }],
    ["leaves the entry alone without a character", entry, null, { characterId: undefined, characterName: undefined }],
  ];
  for (const [name, given, character, expected] of cases) {
    test(name, () => {
      const result = rolledBy(given, character);
      assert.deepEqual([result.characterId, result.characterName], [expected.characterId, expected.characterName]);
      assert.equal(result.total, 4);
    });
  }
});
