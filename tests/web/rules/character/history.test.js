import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  MAX_CHANGES, bounded, describeUpdate, diffRosters, withVault, emptyHistory, foldRepair, historyJson, historyTitles, parseHistory, push, redo, undo,
} from "../../../../web/src/rules/character/history.js";
import { makeCharacter } from "../../fixtures/characters.js";

const aria = makeCharacter({ id: "c1", name: "Aria", currentHp: 8 });
const bram = makeCharacter({ id: "c2", name: "Bram", race: "Dwarf" });
const cora = makeCharacter({ id: "c3", name: "Cora" });
const text = (value) => JSON.stringify(value);
// A history as it comes back after a reload: through its stored text.
const reloaded = (history) => parseHistory(JSON.stringify(history));

// Each kind of change: the roster and active id before and after.
const KINDS = [
  { kind: "edit (HP)", before: [aria, bram], after: [{ ...aria, currentHp: 5 }, bram], active: ["c1", "c1"], label: "HP of Aria" },
  {
    kind: "rest (several members)",
    before: [{ ...aria, currentHp: 2, focus: 0, skills: [{ id: "s1", name: "Dash", exhausted: true }] }, bram],
    after: [{ ...aria, currentHp: 8, focus: 2, skills: [{ id: "s1", name: "Dash", exhausted: false }] }, bram],
    active: ["c1", "c1"],
    label: "Long Rest",
  },
  { kind: "level up", before: [aria], after: [{ ...aria, totalLevel: 2, maxHp: 12 }], active: ["c1", "c1"], label: "level up Aria to level 2" },
  { kind: "delete of the active one", before: [aria, bram, cora], after: [aria, cora], active: ["c2", "c1"], label: "delete Bram" },
  { kind: "delete of the last one", before: [aria], after: [bram], active: ["c1", "c2"], label: "delete Aria" },
  { kind: "create", before: [aria, bram], after: [cora, aria, bram], active: ["c1", "c3"], label: "create Cora" },
  { kind: "import", before: [aria], after: [aria, bram, cora], active: ["c1", "c1"], label: "import of 2 characters" },
];

describe("undo and redo of each kind of change", () => {
  for (const { kind, before, after, active, label } of KINDS) {
    test(`${kind}: undo gives the records before, redo the records after, byte for byte, also after a reload`, () => {
      const history = push(emptyHistory(), diffRosters(before, after, active[0], active[1], label));
      assert.equal(historyTitles(history).undo, `Undo: ${label}`);
      for (const h of [history, reloaded(history)]) {
        const undone = undo(h, after, active[1]);
        assert.equal(text(undone.roster), text(before));
        assert.equal(undone.activeId, active[0]);
        assert.equal(historyTitles(undone.history).redo, `Redo: ${label}`);
        assert.equal(historyTitles(undone.history).canUndo, false);
        const redone = redo(reloaded(undone.history), undone.roster, undone.activeId);
        assert.equal(text(redone.roster), text(after));
        assert.equal(redone.activeId, active[1]);
      }
    });
  }

  test("a change stores only the characters it touched", () => {
    const change = diffRosters([aria, bram, cora], [aria, { ...bram, focus: 1 }, cora], "c1", "c1", "Focus of Bram");
    assert.deepEqual(Object.keys(change.chars), ["c2"]);
    assert.equal(change.order, undefined);
    assert.equal(diffRosters([aria], [{ ...aria }], "c1", "c1", "nothing"), null, "an equal record is no change");
  });

  test("undo keeps characters another window added since, and their places", () => {
    const history = push(emptyHistory(), diffRosters([aria], [aria, bram], "c1", "c1", "import of 1 character"));
    const undone = undo(history, [cora, aria, bram], "c3");
    assert.deepEqual(undone.roster.map((c) => c.id), ["c1", "c3"]);
    assert.equal(undone.activeId, "c3");
  });

  test("a change's vault part: undo takes out what it added and puts back what it removed, in place; other entries stay", () => {
    const gem = { id: "v1", name: "Gem" };
    const elixir = { id: "v2", name: "Elixir", elixirCreatorId: "c1" };
    const crown = { id: "v3", name: "Crown" };
    const idol = { id: "v4", name: "Idol" };
    const change = withVault(diffRosters([aria], [{ ...aria, focus: 0 }], "c1", "c1", "Focus of Aria"), [gem, elixir, idol], [gem, idol, crown], "x");
    assert.deepEqual(change.vault, { added: [crown], removed: [[1, elixir]], addedAt: [2] });
    const history = reloaded(push(emptyHistory(), change));
    const later = { id: "v5", name: "Later" };
    const undone = undo(history, [{ ...aria, focus: 0 }], "c1", () => [gem, idol, crown, later]);
    assert.deepEqual(undone.vault, [gem, elixir, idol, later]);
    assert.deepEqual(redo(undone.history, undone.roster, "c1", () => undone.vault).vault, [gem, idol, crown, later], "back in its place");
    assert.equal(undo(push(emptyHistory(), diffRosters([aria], [bram], "c1", "c2", "d")), [bram], "c2", () => [gem]).vault, undefined);
  });

  test("a new change cuts the redo branch", () => {
    let history = push(emptyHistory(), diffRosters([aria], [{ ...aria, currentHp: 4 }], "c1", "c1", "HP of Aria"));
    const undone = undo(history, [{ ...aria, currentHp: 4 }], "c1");
    assert.equal(historyTitles(undone.history).canRedo, true);
    history = push(undone.history, diffRosters([aria], [{ ...aria, focus: 0 }], "c1", "c1", "Focus of Aria"));
    assert.deepEqual(history.redo, []);
    assert.equal(redo(history, [aria], "c1"), null);
    assert.equal(historyTitles(history).redo, "Nothing to redo");
  });

  test("a repair is folded into the newest change and does not cut redo", () => {
    const hurt = { ...aria, currentHp: 4 };
    const repaired = { ...hurt, racialSkills: ["Keen senses"] };
    let history = push(emptyHistory(), diffRosters([aria, bram], [hurt, bram], "c1", "c1", "HP of Aria"));
    history = foldRepair(history, hurt, repaired);
    assert.equal(history.undo.length, 1);
    assert.equal(text(undo(history, [repaired, bram], "c1").roster), text([aria, bram]));
    assert.equal(text(redo(undo(history, [repaired, bram], "c1").history, [aria, bram], "c1").roster), text([repaired, bram]));
  });
});

describe("bounds", () => {
  test("the 101st change drops the oldest", () => {
    let history = emptyHistory();
    let roster = [aria];
    for (let n = 1; n <= MAX_CHANGES + 1; n += 1) {
      const next = [{ ...aria, currentHp: n }];
      history = push(history, diffRosters(roster, next, "c1", "c1", `change ${n}`));
      roster = next;
    }
    assert.equal(history.undo.length, MAX_CHANGES);
    assert.equal(history.undo[0].label, "change 2");
    assert.equal(history.undo.at(-1).label, `change ${MAX_CHANGES + 1}`);
  });

  test("the history's text stays within its size bound; the oldest changes go first", () => {
    const big = (n) => [{ ...aria, notes: `${n}`.padEnd(300_000, "x") }];
    const maxChars = 2 * 1024 * 1024;
    let history = emptyHistory();
    for (let n = 1; n <= 6; n += 1) history = push(history, diffRosters(big(n - 1), big(n), "c1", "c1", `notes ${n}`), maxChars);
    assert.ok(JSON.stringify(history).length <= maxChars);
    assert.equal(history.undo.length, 3, "each change holds two 300 kB records");
    assert.deepEqual(history.undo.map((c) => c.label), ["notes 4", "notes 5", "notes 6"]);
  });

  test("the bound is the stored text's exact length, and the stored text is JSON's, undo and redo alike", () => {
    let history = emptyHistory();
    let roster = [aria];
    for (let n = 1; n <= 4; n += 1) {
      const next = [{ ...aria, notes: `Ölfeuer ${n} — “quoted” \\ ${"x".repeat(n * 10)}` }];
      history = push(history, diffRosters(roster, next, "c1", "c1", `notes ${n}`));
      roster = next;
    }
    history = undo(history, roster, "c1").history;
    assert.equal(historyJson(history), JSON.stringify(history));
    assert.equal(historyJson(emptyHistory()), JSON.stringify(emptyHistory()));
    const exact = JSON.stringify(history).length;
    for (const [maxChars, undoSteps, redoSteps] of [[exact, 3, 1], [exact - 1, 2, 1]]) {
      const kept = bounded(history, maxChars);
      assert.deepEqual([kept.undo.length, kept.redo.length], [undoSteps, redoSteps], `bound ${maxChars}`);
      assert.ok(JSON.stringify(kept).length <= maxChars);
      assert.equal(historyJson(kept), JSON.stringify(kept));
    }
    const redoOnly = bounded({ ...history, undo: [] }, JSON.stringify({ ...history, undo: [] }).length - 1);
    assert.deepEqual([redoOnly.undo.length, redoOnly.redo.length], [0, 0]);
  });
});

describe("labels and stored texts", () => {
  const LABELS = [
    [{ currentHp: 5 }, "HP of Aria"],
    [{ currentHp: 5, maxHp: 9, updatedAt: 3 }, "HP of Aria"],
    [{ focus: 0 }, "Focus of Aria"],
    [{ activeConditions: ["Cursed"] }, "conditions of Aria"],
    [{ currentHp: 5, focus: 0 }, "change to Aria"],
    [{ classLevels: { Fighter: 1 } }, "change to Aria"],
  ];
  for (const [members, label] of LABELS) {
    test(`an update of ${Object.keys(members).join(", ")} is "${label}"`, () => {
      assert.equal(describeUpdate(aria, { ...aria, ...members }), label);
    });
  }

  test("texts that are not a history are refused", () => {
    const good = push(emptyHistory(), diffRosters([aria], [bram], "c1", "c2", "delete Aria"));
    assert.deepEqual(parseHistory(JSON.stringify(good)), good);
    for (const bad of ["{", "null", "[]", '{"version":1,"undo":{},"redo":[]}', '{"version":2,"undo":[],"redo":[]}',
      '{"version":1,"undo":[{"label":"x","chars":{"c1":[1]}}],"redo":[]}', '{"version":1,"undo":[{"chars":{}}],"redo":[]}']) {
      assert.equal(parseHistory(bad), null, bad);
    }
  });
});
