import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { applyEvenfallWard } from "../../../../web/src/rules/followers/evenfallWard.js";
import { withDialogs } from "../../helpers/dialogs.js";
import { makeCharacter } from "../../fixtures/characters.js";

// Stubs the page's dialogs for one call; prompt and confirm answer from their own queues.
const servant = (id, name, currentHp = 3, extra = {}) => ({ id, name, baseName: name, currentHp, maxHp: 5, isEvenfall: true, ...extra });

function warded({ conditions = [], followers = [], ...extra } = {}) {
  return makeCharacter({
    id: "char_1_abcd",
    skills: [{ id: "s1", name: "Evenfall ward" }],
    activeConditions: conditions,
    followers,
    ...extra,
  });
}

describe("Evenfall ward", () => {
  test("with no active servant it only tells the player; the condition stays", () => {
    const before = warded({ followers: [servant("evenfall_servant_imp", "Evenfall Imp", 0), { id: "f", name: "Mule", currentHp: 4 }] });
    const after = { ...before, activeConditions: ["Frightened"] };
    const { result, calls } = withDialogs({}, () => applyEvenfallWard(before, after));
    assert.equal(result, after);
    assert.deepEqual(calls, [["alert", "Evenfall ward: Frightened can be redirected to an active Evenfall follower, but none is active."]]);
  });

  test("with one servant only the confirmation is asked; yes moves the condition", () => {
    const imp = servant("evenfall_servant_imp", "Evenfall Imp", 3, { customName: "Azazel", activeConditions: ["Burning"] });
    const before = warded({ conditions: ["Blinded"], followers: [imp] });
    const after = { ...before, activeConditions: ["Blinded", "Shocked"] };
    const yes = withDialogs({ confirms: [true] }, () => applyEvenfallWard(before, after));
    assert.deepEqual(yes.calls, [["confirm", "Evenfall ward: Redirect Shocked to Azazel?"]]);
    assert.deepEqual(yes.result.activeConditions, ["Blinded"]);
    assert.deepEqual(yes.result.followers[0].activeConditions, ["Burning", "Shocked"]);

    const no = withDialogs({ confirms: [false] }, () => applyEvenfallWard(before, after));
    assert.equal(no.result, after);
  });

  test("with several servants the player picks one from a numbered list", () => {
    const followers = [
      servant("evenfall_servant_imp", "Evenfall Imp"),
      { id: "custom_follower_1", name: "Mule", baseName: "Mule", currentHp: 4 },
      servant("follower_demon_vrock_2", "Demon, Vrock"),
      servant("evenfall_servant_hound", "Evenfall Hound", 2, { isEvenfall: undefined }),
      servant("evenfall_servant_succubus", "Evenfall Succubus"),
    ];
    const before = warded({ followers, dismissedFollowerIds: ["EVENFALL SUCCUBUS"] });
    const after = { ...before, activeConditions: ["Paralyzed"] };

    const picked = withDialogs({ prompts: ["3"], confirms: [true] }, () => applyEvenfallWard(before, after));
    const [question, defaultAnswer] = picked.calls[0].slice(1);
    assert.match(question, /Paralyzed/);
    assert.match(question, /\n1\. Evenfall Imp\n2\. Demon, Vrock\n3\. Evenfall Hound$/);
    assert.equal(defaultAnswer, "1");
    assert.deepEqual(picked.calls[1], ["confirm", "Evenfall ward: Redirect Paralyzed to Evenfall Hound?"]);
    assert.deepEqual(picked.result.activeConditions, []);
    assert.deepEqual(picked.result.followers.map((f) => f.activeConditions ?? []), [[], [], [], ["Paralyzed"], []]);

    const cancelled = withDialogs({ prompts: [null] }, () => applyEvenfallWard(before, after));
    assert.deepEqual([cancelled.result, cancelled.calls.length], [after, 1]);

    for (const answer of ["4", "0", "two", ""]) {
      const wrong = withDialogs({ prompts: [answer] }, () => applyEvenfallWard(before, after));
      assert.equal(wrong.result, after, answer);
      assert.deepEqual(wrong.calls.at(-1), ["alert", "Invalid follower selection."], answer);
    }
  });

  test("each newly added warded condition is asked about in turn", () => {
    const before = warded({ conditions: ["Confused"], followers: [servant("evenfall_servant_imp", "Evenfall Imp")] });
    const after = { ...before, activeConditions: ["Confused", "Dominated", "Poisoned", "Panicked"] };
    const { result, calls } = withDialogs({ confirms: [false, true] }, () => applyEvenfallWard(before, after));
    assert.deepEqual(calls.map((call) => call[1]), [
      "Evenfall ward: Redirect Dominated to Evenfall Imp?",
      "Evenfall ward: Redirect Panicked to Evenfall Imp?",
    ]);
    assert.deepEqual(result.activeConditions, ["Confused", "Dominated", "Poisoned"]);
    assert.deepEqual(result.followers[0].activeConditions, ["Panicked"]);
  });

  test("does nothing without the skill or without an earlier record", () => {
    const followers = [servant("evenfall_servant_imp", "Evenfall Imp")];
    const unwarded = { skills: [], activeConditions: [], followers };
    const cases = [
      [unwarded, { ...unwarded, activeConditions: ["Frightened"] }],
      [undefined, warded({ conditions: ["Frightened"], followers })],
    ];
    for (const [before, after] of cases) {
      const { result, calls } = withDialogs({}, () => applyEvenfallWard(before, after));
      assert.deepEqual([result, calls], [after, []]);
    }
  });
});
