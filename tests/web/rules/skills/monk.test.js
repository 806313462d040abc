import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { monkRestFocus } from "../../../../web/src/rules/skills/monk.js";
import { makeCharacter } from "../../fixtures/characters.js";

const hero = (extra = {}) => makeCharacter({ race: "Elf", ...extra });

function skill(name, tags, extra = {}) {
  return { id: `${name.toLowerCase().replace(/\W+/g, "_")}_1`, name, typeTags: tags, exhausted: false, ...extra };
}

describe("monkRestFocus", () => {
  const cases = [
    // name, focus, skills, conditions, maxFocus, n, expected
    ["Righteous respite and Awareness at Focus 1 on a short rest", 1, ["Righteous respite", "Awareness"], [], undefined, 1, 3],
    ["the same, capped by a lower maximum Focus", 1, ["Righteous respite", "Awareness"], [], 2, 1, 2],
    ["Righteous respite on a long rest at Focus 0", 0, ["Righteous respite"], [], undefined, 2, 2],
    ["Righteous respite does nothing at Focus 2", 2, ["Righteous respite"], [], undefined, 2, 2],
    ["Cursed blocks Righteous respite, not Awareness", 1, ["Righteous respite", "Awareness"], ["Cursed"], undefined, 1, 2],
    ["no rest skills: Focus unchanged", 3, [], [], undefined, 2, 3],
    ["Awareness at the maximum stays there", 6, ["Awareness"], [], undefined, 1, 6],
  ];
  for (const [name, focus, names, conditions, maxFocus, n, expected] of cases) {
    test(name, () => {
      const character = hero({ focus, maxFocus, activeConditions: conditions, skills: names.map((s) => skill(s, ["Passive"])) });
      assert.equal(monkRestFocus(character, n), expected);
    });
  }
});
