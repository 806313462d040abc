import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  BACKGROUND_TEXTS, addPartyLink, backgroundRecord, chooseLinkManually, chooseManually, draftFromBackground,
  generateAll, manualOptions, newBackgroundDraft, removePartyLink, rerollPartyLink, rerollTable,
} from "../../../../web/src/rules/character/backgroundDraft.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { faces, seeded } from "../../helpers/dice.js";

const rolled = (seed = 1) => withRandomSource(seeded(seed), () => generateAll(newBackgroundDraft()));
const spent = (draft) => ({ ...draft, rerollsRemaining: 0 });

describe("background draft", () => {
  test("single rerolls cost one each, need a first roll, and re-generating restores three", () => {
    const told = [];
    const tell = (message) => told.push(message);
    assert.equal(rerollTable(newBackgroundDraft(), "secret", tell), null);
    let draft = rolled();
    draft = withRandomSource(faces(1, 1), () => rerollTable(draft, "secret", tell));
    assert.deepEqual([draft.secret, draft.secretRoll, draft.rerollsRemaining], ["Rightfully or unjustly wanted", 2, 2]);
    draft = withRandomSource(faces(6, 6, 6), () => rerollTable(draft, "flaw", tell));
    assert.equal(draft.flawRoll, 18);
    assert.equal(draft.rerollsRemaining, 1);
    const regenerated = withRandomSource(seeded(9), () => generateAll(draft));
    assert.equal(regenerated.rerollsRemaining, 3);
    assert.equal(rerollTable(spent(draft), "secret", tell), null);
    assert.deepEqual(told, [BACKGROUND_TEXTS.notGenerated, BACKGROUND_TEXTS.noRerolls]);
  });

  test("at 0 rerolls every table is picked by hand; the stored total stays; Table 4 offers only totals below 12", () => {
    const draft = rolled();
    assert.equal(chooseManually(draft, "parents", "Traitors or spies"), null, "not while rerolls remain");
    const picked = chooseManually(spent(draft), "parents", "Traitors or spies");
    assert.equal(picked.parents, "Traitors or spies");
    assert.equal(picked.parentsRoll, draft.parentsRoll);
    assert.equal(chooseManually(spent(draft), "parents", "Not an entry"), null);
    assert.deepEqual(manualOptions("linkToOtherPc").map((option) => option.roll), [2, 3, 4, 5, 6, 7, 8, 9, 10, 11]);
    assert.deepEqual(manualOptions("flaw").map((option) => option.roll), Array.from({ length: 16 }, (_, i) => i + 3));
    assert.equal(manualOptions("dramaticCueSomeone")[0].text, "A parent or both");
    assert.equal(chooseManually(spent(draft), "linkToOtherPc", "Roll twice and apply both"), null);
  });

  test("party links: added free, rerolled for one reroll (not at 0), picked by hand, removed", () => {
    const told = [];
    let draft = withRandomSource(faces(2, 3), () => addPartyLink(rolled(), "  Mira  ", (m) => told.push(m)));
    assert.deepEqual(draft.partyLinks, [{ targetPcName: "Mira", link: "Grown up together", roll: 5 }]);
    assert.equal(draft.rerollsRemaining, 3);
    assert.equal(addPartyLink(draft, "   ", (m) => told.push(m)), null);
    draft = withRandomSource(faces(1, 1), () => rerollPartyLink(draft, 0));
    assert.deepEqual([draft.partyLinks[0].link, draft.rerollsRemaining], ["Natural or adopted sibling", 2]);
    const none = spent(draft);
    assert.equal(rerollPartyLink(none, 0), null);
    assert.equal(withRandomSource(seeded(4), () => addPartyLink(none, "Orin")).partyLinks.length, 2, "links can still be added at 0");
    assert.equal(chooseLinkManually(none, 0, "Heard of").partyLinks[0].link, "Heard of");
    assert.deepEqual(removePartyLink(draft, 0).partyLinks, []);
    assert.deepEqual(told, [BACKGROUND_TEXTS.emptyLinkName]);
  });

  test("a background saved while disabled keeps its texts and answers, and opens again as it was", () => {
    const draft = { ...rolled(), method: "both", questions: { age: "Old enough", secrets: "None told" }, notes: "Mind the heir" };
    const saved = backgroundRecord({ ...draft, hasBackground: false });
    assert.equal(saved.hasBackground, false);
    assert.equal(saved.socialStanding, draft.socialStanding);
    assert.deepEqual(saved.questions, draft.questions);
    assert.equal(saved.notes, "Mind the heir");
    const reopened = draftFromBackground(saved);
    assert.deepEqual(backgroundRecord({ ...reopened, hasBackground: true }), { ...saved, hasBackground: true });
  });

  test("opening a stored background fills its gaps", () => {
    const cases = [
      [undefined, { hasBackground: true, method: "tables", hasGeneratedTables: false, rerollsRemaining: 3 }],
      [{ hasBackground: false, notes: "Background skipped during character creation." }, { hasBackground: false, hasGeneratedTables: false }],
      [{ socialStanding: "Noble", rerollsRemaining: 7, method: "poems" }, { hasGeneratedTables: true, rerollsRemaining: 3, method: "tables" }],
      [{ hasGeneratedTables: true, rerollsRemaining: 0, linkToOtherPcRoll: [3, 9] }, { rerollsRemaining: 0, linkToOtherPcRoll: [3, 9] }],
    ];
    for (const [stored, expected] of cases) {
      const draft = draftFromBackground(stored);
      for (const [member, value] of Object.entries(expected)) assert.deepEqual(draft[member], value, `${JSON.stringify(stored)}: ${member}`);
    }
  });
});
