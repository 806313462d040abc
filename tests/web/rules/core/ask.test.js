import { afterEach, describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  askNumbered,
  askText,
  confirmWith,
  numberedQuestion,
  readNumbered,
  tell,
} from "../../../../web/src/rules/core/ask.js";

// Scripts the page's dialogs: prompts answer in order (then cancel), confirms likewise.
function dialogs({ prompts = [], confirms = [] } = {}) {
  const calls = [];
  globalThis.prompt = (question, preset) => {
    calls.push(["prompt", question, preset]);
    return prompts.length ? prompts.shift() : null;
  };
  globalThis.confirm = (question) => {
    calls.push(["confirm", question]);
    return confirms.length ? confirms.shift() : false;
  };
  globalThis.alert = (message) => calls.push(["alert", message]);
  return calls;
}

afterEach(() => {
  delete globalThis.prompt;
  delete globalThis.confirm;
  delete globalThis.alert;
});

describe("numbered answers", () => {
  const cases = [
    [null, 3, null],
    [undefined, 3, null],
    ["1", 3, 0],
    [" 3 ", 3, 2],
    ["4", 3, -1],
    ["0", 3, -1],
    ["2.5", 3, -1],
    ["Fury", 3, -1],
    ["", 3, -1],
  ];
  for (const [answer, count, expected] of cases) {
    test(`${JSON.stringify(answer)} of ${count}`, () => assert.equal(readNumbered(answer, count), expected));
  }
});

describe("asking by number", () => {
  const pets = [{ name: "Imp" }, { name: "Hound", customName: "Rex" }];
  const label = (pet) => pet.customName || pet.name;

  test("lists the options from 1 with the default answer 1 and returns the chosen one", () => {
    const calls = dialogs({ prompts: ["2"] });
    assert.equal(askNumbered("Which one?", pets, { label }), pets[1]);
    assert.deepEqual(calls, [["prompt", "Which one?\n1. Imp\n2. Rex", "1"]]);
    assert.equal(numberedQuestion("Q", ["a"]), "Q\n1. a");
  });

  test("a cancelled prompt gives null and tells nothing", () => {
    const calls = dialogs();
    assert.equal(askNumbered("Which one?", pets, { label, invalid: "Invalid." }), null);
    assert.deepEqual(calls.map(([kind]) => kind), ["prompt"]);
  });

  test("a wrong answer is told once and gives null, or asks again when told to repeat", () => {
    let calls = dialogs({ prompts: ["7"] });
    assert.equal(askNumbered("Which one?", pets, { label, invalid: "Invalid." }), null);
    assert.deepEqual(calls.slice(1), [["alert", "Invalid."]]);

    calls = dialogs({ prompts: ["7", "Rex", "1"] });
    assert.equal(askNumbered("Which one?", pets, { label, invalid: "Invalid.", repeat: true }), pets[0]);
    assert.deepEqual(calls.map(([kind]) => kind), ["prompt", "alert", "prompt", "alert", "prompt"]);
  });

  test("a named answer counts when the caller reads names", () => {
    dialogs({ prompts: [" hound "] });
    const byText = (text) => pets.find((pet) => pet.name.toLowerCase() === text.toLowerCase());
    assert.equal(askNumbered("Which one?", pets, { label, byText }), pets[1]);
  });

  test("no options, or no prompt box on the page, asks nothing", () => {
    const calls = dialogs({ prompts: ["1"] });
    assert.equal(askNumbered("Which one?", []), null);
    assert.deepEqual(calls, []);
    delete globalThis.prompt;
    assert.equal(askNumbered("Which one?", pets), null);
  });
});

describe("telling and confirming", () => {
  test("only an explicit yes confirms; without the boxes nothing breaks", () => {
    dialogs({ confirms: [true, "yes", 1] });
    assert.deepEqual([confirmWith("?"), confirmWith("?"), confirmWith("?")], [true, false, false]);
    delete globalThis.confirm;
    delete globalThis.alert;
    assert.equal(confirmWith("?"), false);
    assert.doesNotThrow(() => tell("hello"));
  });
});

describe("a typed answer", () => {
  test("is the text given with the default offered, null when cancelled or when no prompt exists", () => {
    const calls = dialogs({ prompts: ["Maren", ""] });
    assert.deepEqual([askText("Who?", "Brannoc"), askText("Who?"), askText("Who?")], ["Maren", "", null]);
    assert.deepEqual(calls[0], ["prompt", "Who?", "Brannoc"]);
    delete globalThis.prompt;
    assert.equal(askText("Who?"), null);
  });
});
