import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  applySkillTestResult,
  canSkillExhaust,
  skillMatchesFilter,
  skillOwnTest,
  hasExhaustToggle,
} from "../../../../web/src/rules/sheet/skills.js";
import { makeCharacter } from "../../fixtures/characters.js";

const hero = (extra = {}) => makeCharacter({ race: "Elf", ...extra });

function skill(name, tags, extra = {}) {
  return { id: `${name.toLowerCase().replace(/\W+/g, "_")}_1`, name, typeTags: tags, exhausted: false, ...extra };
}

describe("canSkillExhaust", () => {
  const cases = [
    [["Rest"], true],
    [["Fail", "Spell"], true],
    [["Rest", "Focus"], true],
    [["Passive"], false],
    [["Focus", "Spell"], false],
    [[], false],
    [undefined, false],
  ];
  for (const [tags, expected] of cases) {
    test(`${JSON.stringify(tags)} → ${expected}`, () => assert.equal(canSkillExhaust(tags), expected));
  }
});

describe("skills on the sheet", () => {
  const ready = skill("Fury", ["Rest"]);
  const tired = skill("Lunge", ["Fail"], { exhausted: true });
  const passive = skill("Tough", ["Passive"]);
  const spell = skill("Fireball", ["Rest", "Spell"], { exhausted: true });
  const sacrifice = skill("Sacrifice", ["Focus"], { exhausted: true });
  const all = [ready, tired, passive, spell, sacrifice];

  const filterCases = [
    ["ALL", ["Fury", "Lunge", "Tough", "Fireball", "Sacrifice"]],
    ["Available", ["Fury", "Sacrifice"]],
    ["Exhausted", ["Lunge", "Fireball"]],
    ["Spell", ["Fireball"]],
  ];
  for (const [filter, names] of filterCases) {
    test(`filter ${filter}`, () => assert.deepEqual(all.filter((s) => skillMatchesFilter(s, filter)).map((s) => s.name), names));
  }

  const boxCases = [
    ["a Rest skill", ready, true],
    ["a Fail skill", tired, true],
    ["a passive skill", passive, false],
    ["Regrowth has its own rule", skill("Regrowth", ["Rest", "Spell"]), false],
  ];
  for (const [name, entry, expected] of boxCases) {
    test(`exhaust box: ${name}`, () => assert.equal(hasExhaustToggle(entry), expected));
  }

  const testCases = [
    ["a Focus skill costs its focusCost", skill("Smite", ["Focus"], { focusCost: 2, description: "Call down light: you make a WIS test." }), { attribute: "WIS", cost: 2, mode: null }],
    ["a Focus skill without focusCost costs 1", skill("Bolt", ["Focus", "Spell"], { description: "You make an INT test." }), { attribute: "INT", cost: 1, mode: null }],
    ["a Rest skill's test is free", skill("Fury", ["Rest"], { focusCost: 1, description: "Make a STR test." }), { attribute: "STR", cost: 0, mode: null }],
    ["a passive skill that names a test", skill("Lore", ["Passive"], { description: "When you recall history, you make an INT roll." }), { attribute: "INT", cost: 0, mode: null }],
    ["no test in the text", skill("Tough", ["Passive"], { description: "You endure." }), null],
    ["Duelist keeps its own rule", skill("Duelist", ["Focus"], { description: "Make a DEX test." }), null],
    ["a racial action has its own button", skill("Charming presence", ["Focus"], { origin: "Race", racialAction: "charming", description: "Make a CHA test." }), null],
    ["a racial trait with advantage", skill("Keen", ["Passive"], { origin: "Race", description: "You make a WIS test with advantage to spot traps." }), { attribute: "WIS", cost: 0, mode: "advantage" }],
  ];
  for (const [name, entry, expected] of testCases) {
    test(name, () => assert.deepEqual(skillOwnTest(entry), expected));
  }

  const resultCases = [
    // name, tags, focus, cost, result, expected focus, exhausted
    ["a Rest skill is exhausted after its test", ["Rest"], 2, 0, { isSuccess: true, isCritical: false }, 2, true],
    ["a Fail skill stays ready on a success", ["Fail"], 2, 0, { isSuccess: true, isCritical: false }, 2, false],
    ["a Fail skill is exhausted on a failure", ["Fail"], 2, 0, { isSuccess: false, isCritical: false }, 2, true],
    ["a Focus skill pays its cost", ["Focus"], 3, 2, { isSuccess: false, isCritical: false }, 1, false],
    ["a critical refunds 1 Focus below the maximum", ["Focus"], 3, 1, { isSuccess: true, isCritical: true }, 3, false],
    ["a critical under Crash earns no Focus", ["Focus"], 3, 1, { isSuccess: true, isCritical: true, focusWithheld: true }, 2, false],
  ];
  for (const [name, tags, focus, cost, result, expectedFocus, exhausted] of resultCases) {
    test(name, () => {
      const entry = skill("Probe", tags);
      const after = applySkillTestResult(hero({ focus, skills: [entry] }), entry.id, result, cost);
      assert.equal(after.focus, expectedFocus);
      assert.equal(after.skills[0].exhausted, exhausted);
    });
  }

  test("a free critical at the maximum Focus changes nothing", () => {
    const entry = skill("Probe", ["Passive"]);
    const character = hero({ focus: 6, skills: [entry] });
    assert.equal(applySkillTestResult(character, entry.id, { isSuccess: true, isCritical: true }, 0), character);
  });
});
