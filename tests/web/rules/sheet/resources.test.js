import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { editIdentity, identityProblem, socialTitle } from "../../../../web/src/rules/sheet/resources.js";
import { makeCharacter } from "../../fixtures/characters.js";

const hero = (extra = {}) => makeCharacter({ race: "Elf", ...extra });

describe("social titles", () => {
  const cases = [
    [0, "Farmer / Peasant"],
    [1, "Apprentice / Private"],
    [9, "Count / Colonel / Master of Ceremonies"],
    [10, "Archon / Archbishop"],
    [11, "Duke / Marquis / General"],
    [13, "Duke / Marquis / General"],
    [14, "Royal Family / Patriarch"],
    [15, "Emperor / King / Monarch"],
    [16, ""],
    [-1, ""],
  ];
  for (const [level, title] of cases) {
    test(`level ${level}`, () => assert.equal(socialTitle(level), title));
  }
});

describe("identity editing", () => {
  const cases = [
    ["name", "  Mira Thorn  ", true, "Mira Thorn"],
    ["name", "   ", false, undefined],
    ["playerName", "", true, ""],
    ["playerName", " Sam ", true, "Sam"],
  ];
  for (const [field, text, ok, saved] of cases) {
    test(`${field} ${JSON.stringify(text)}`, () => {
      const next = editIdentity(hero({ playerName: "Player 1" }), field, text);
      assert.equal(next !== null, ok);
      if (ok) assert.equal(next[field], saved);
      assert.equal(identityProblem(field, text), ok ? null : "A character needs a name.");
    });
  }
});
