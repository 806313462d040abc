import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  endUnwaveringProtection,
  hpTone,
  rechargePromptText,
  rechargeSkillWithFocus,
  setFocusFromPip,
  setMaxFocus,
  spendFocus,
} from "../../../../web/src/rules/sheet/vitals.js";
import { told } from "../../helpers/dialogs.js";
import { makeCharacter } from "../../fixtures/characters.js";

const hero = (extra = {}) => makeCharacter({ race: "Elf", ...extra });

function skill(name, tags, extra = {}) {
  return { id: `${name.toLowerCase().replace(/\W+/g, "_")}_1`, name, typeTags: tags, exhausted: false, ...extra };
}

describe("Focus spending", () => {
  const cases = [
    [5, 6, "Automatic Critical!", false, 5, "Not enough Focus! You have 5, but need 6."],
    [6, 6, "Automatic Critical!", true, 0, "Spent 6 Focus on: Automatic Critical!. Remaining Focus: 0"],
    [3, 2, "Advantage on test", true, 1, "Spent 2 Focus on: Advantage on test. Remaining Focus: 1"],
    [0, 1, "Avoid test failure penalty", false, 0, "Not enough Focus! You have 0, but need 1."],
  ];
  for (const [focus, amount, reason, ok, after, message] of cases) {
    test(`${amount} with ${focus} Focus`, () => {
      const character = hero({ focus });
      const { result, alerts } = told(() => spendFocus(character, amount, reason));
      assert.equal(result !== null, ok);
      assert.deepEqual(alerts, [message]);
      assert.equal((result ?? character).focus, after);
      assert.equal(character.focus, focus, "the record passed in is never changed");
    });
  }

  describe("recharge for 4 Focus", () => {
    const exhausted = skill("Fury", ["Rest"], { exhausted: true, className: "Fighter" });
    const spent = skill("Sacrifice", ["Focus"], { exhausted: true, className: "Warlock" });

    test("readies the chosen skill and costs 4", () => {
      const { result, alerts } = told(() => rechargeSkillWithFocus(hero({ focus: 5, skills: [exhausted, spent] }), spent.id));
      assert.deepEqual(alerts, []);
      assert.equal(result.focus, 1);
      assert.deepEqual(result.skills.map((s) => s.exhausted), [true, false]);
    });

    const refusals = [
      ["below 4 Focus", 3, exhausted.id, "Not enough Focus. You need 4 Focus."],
      ["a skill that is not exhausted", 4, "unknown", "Invalid skill selection."],
    ];
    for (const [name, focus, id, message] of refusals) {
      test(name, () => {
        assert.deepEqual(told(() => rechargeSkillWithFocus(hero({ focus, skills: [exhausted] }), id)), { result: null, alerts: [message] });
      });
    }

    test("the question lists each exhausted skill with its class", () => {
      assert.equal(
        rechargePromptText([exhausted, spent]),
        "Choose an exhausted skill to recharge (4 Focus):\n1. Fury (Fighter)\n2. Sacrifice (Warlock)",
      );
    });
  });
});

describe("Focus pips and the maximum", () => {
  const cases = [
    // focus, maxFocus, pip, expected focus (null: unchanged record)
    [2, 6, 4, 4],
    [4, 6, 4, 3],
    [1, 6, 1, 0],
    [0, 6, 6, 6],
    [2, 3, 4, null],
    [2, undefined, 6, 6],
  ];
  for (const [focus, maxFocus, pip, expected] of cases) {
    test(`pip ${pip} at Focus ${focus} (max ${maxFocus ?? "missing"})`, () => {
      const character = hero({ focus, maxFocus });
      const after = setFocusFromPip(character, pip);
      if (expected === null) {
        assert.equal(after, character);
      } else {
        assert.equal(after.focus, expected);
        assert.equal(after.manualFocusOverride, true);
      }
    });
  }

  const sliderCases = [
    [5, 3, 3, 3],
    [2, 4, 4, 2],
    [5, 0, 0, 0],
  ];
  for (const [focus, value, maxFocus, expectedFocus] of sliderCases) {
    test(`slider ${value} at Focus ${focus}`, () => {
      const after = setMaxFocus(hero({ focus }), value);
      assert.equal(after.maxFocus, maxFocus);
      assert.equal(after.focus, expectedFocus);
    });
  }
});

describe("hit point colours", () => {
  const cases = [
    [0, 10, "dead"],
    [-4, 10, "dead"],
    [5, 10, "wounded"],
    [1, 3, "wounded"],
    [6, 10, "healthy"],
    [2, 3, "healthy"],
  ];
  for (const [current, max, tone] of cases) {
    test(`${current}/${max}`, () => assert.equal(hpTone(current, max), tone));
  }

  test("ending the Unwavering protection at 0 HP makes the character Dying and drops Mind over body", () => {
    const after = endUnwaveringProtection(hero({ currentHp: 0, unwaveringActive: true, activeConditions: ["Mind over body"] }));
    assert.deepEqual(after.activeConditions, ["Dying"]);
    assert.equal(after.unwaveringActive, false);
  });
});
