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
  const tooLong = "A name can have at most 60 characters.";
  const cases = [
    ["name", "  Mira Thorn  ", "Mira Thorn", null],
    ["name", "   ", undefined, "A character needs a name."],
    ["playerName", "", "", null],
    ["playerName", " Sam ", "Sam", null],
    ["name", ` ${"x".repeat(60)} `, "x".repeat(60), null],
    ["name", "x".repeat(61), undefined, tooLong],
    ["playerName", "p".repeat(400), undefined, tooLong],
  ];
  for (const [field, text, saved, problem] of cases) {
    test(`${field} ${JSON.stringify(text.length > 20 ? `${text.trim().length} characters` : text)}`, () => {
      const next = editIdentity(hero({ playerName: "Player 1" }), field, text);
      assert.equal(next?.[field], problem ? undefined : saved);
      assert.equal(next === null, problem !== null);
      assert.equal(identityProblem(field, text), problem);
    });
  }
});
