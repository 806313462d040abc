// The sheet's one runner: how one answer is applied, the wild-shape refusal for every skill use,
// and the questions a rule asks through it.
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { answerOf, sheetRunner } from "../../../../web/src/components/sheet/sheetRunner.js";
import { makeCharacter } from "../../fixtures/characters.js";
import { withDialogs } from "../../helpers/dialogs.js";

function recorded(character, extra = {}) {
  const log = [];
  const runner = sheetRunner({
    character,
    onUpdateCharacter: (next, change, more) => log.push(["save", next, change, more]),
    onAddRoll: (entry) => log.push(["roll", entry.label]),
    onOpenDiceRoller: () => log.push(["open"]),
    openClassDialog: (kind) => log.push(["dialog", kind]),
    ...extra,
  });
  return { runner, log };
}

describe("the sheet's runner", () => {
  const hero = makeCharacter({ focus: 3 });
  const spent = { ...hero, focus: 2 };

  test("an answer is committed once, then its rolls logged in order, its messages told and the roller opened", () => {
    const { runner, log } = recorded(hero);
    const { alerts } = withDialogs({}, () =>
      runner.apply({ character: spent, rolls: [{ label: "first" }, { label: "second" }], messages: ["Done."], openDiceRoller: true }, { change: "use a skill" }));
    assert.deepEqual(log, [["save", spent, "use a skill", undefined], ["roll", "first"], ["roll", "second"], ["open"]]);
    assert.deepEqual(alerts, ["Done."]);
  });

  test("what is not a change is not committed", () => {
    const cases = [
      ["the record it started from", { character: hero }, {}],
      ["a later roll's record as it was", { character: spent }, { from: spent }],
      ["no record", { rolls: [{ label: "a roll" }] }, {}],
      ["nothing", null, {}],
    ];
    for (const [name, answer, options] of cases) {
      const { runner, log } = recorded(hero);
      runner.apply(answer, options);
      assert.deepEqual(log.filter(([kind]) => kind === "save"), [], name);
    }
  });

  test("a vault the action changed goes with its record, even when the record stayed", () => {
    const vault = [{ id: "vault_1" }];
    const { runner, log } = recorded(hero);
    runner.apply({ character: hero, vault });
    assert.deepEqual(log, [["save", hero, undefined, { vault }]]);
  });

  test("a dialog opens in place of everything else; without a way to open it the player is told", () => {
    const { runner, log } = recorded(hero);
    runner.apply({ dialog: "wildShape", character: spent });
    assert.deepEqual(log, [["dialog", "wildShape"]]);
    const bare = sheetRunner({ character: hero, onUpdateCharacter: () => assert.fail("nothing to save") });
    assert.deepEqual(withDialogs({}, () => bare.apply({ dialog: "gadgets" })).alerts, ["This screen is not available here."]);
  });

  test("every skill use is refused in a wild shape before its rule runs", () => {
    const shaped = makeCharacter({ wildShape: { isActive: true, formName: "Bear" } });
    const { runner, log } = recorded(shaped);
    const { alerts } = withDialogs({}, () => runner.use(() => assert.fail("the rule must not run")));
    assert.deepEqual([log, alerts], [[], ["Skills cannot be used while in Wild shape."]]);
  });
});

describe("questions asked through the runner", () => {
  // A rule that lists three choices, then answers the chosen one.
  const rule = (answers) => (answers.length === 0
    ? { question: { heading: "Pick one:", options: ["Ash", "Birch", "Cedar"], invalid: "Invalid pick." } }
    : { messages: [`Picked ${["Ash", "Birch", "Cedar"][answers[0]]}.`] });

  test("the numbered question, its answer, a cancel and a wrong number", () => {
    const cases = [
      // typed answer, what the rule answers, what the player is told
      ["2", { messages: ["Picked Birch."] }, []],
      [null, null, []],
      ["4", null, ["Invalid pick."]],
      ["two", null, ["Invalid pick."]],
    ];
    for (const [typed, expected, told] of cases) {
      const { result, prompts, alerts } = withDialogs({ prompts: [typed] }, () => answerOf(rule));
      assert.deepEqual(prompts[0], ["prompt", "Pick one:\n1. Ash\n2. Birch\n3. Cedar", "1"], String(typed));
      assert.deepEqual([result, alerts], [expected, told], String(typed));
    }
  });

  test("a confirm and a typed answer come back as given; each reply is kept for the next call", () => {
    const seen = [];
    const twoStep = (answers) => {
      seen.push([...answers]);
      if (answers.length === 0) return { question: { confirm: "Sure?" } };
      if (answers.length === 1) return { question: { text: "How many?", defaultAnswer: "1" } };
      return { messages: [`${answers[0]} ${answers[1]}`] };
    };
    const { result, calls } = withDialogs({ confirms: [false], prompts: ["3"] }, () => answerOf(twoStep));
    assert.deepEqual(result, { messages: ["false 3"] });
    assert.deepEqual(seen, [[], [false], [false, "3"]]);
    assert.deepEqual(calls, [["confirm", "Sure?"], ["prompt", "How many?", "1"]]);
  });

  test("a cancelled question ends the use with nothing saved", () => {
    const { runner, log } = recorded(makeCharacter());
    withDialogs({ prompts: [null] }, () => runner.use((answers) => (answers.length ? { character: makeCharacter({ focus: 0 }) } : rule(answers))));
    assert.deepEqual(log, []);
  });
});
