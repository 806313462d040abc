// The folder's copy in local storage, in pieces: what a change writes, the move from the
// whole-list keys of earlier versions, the undo history's ring, revisions and other windows.
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { importFresh } from "../support/modules.mjs";
import { bootFromSaveFile, installPage, plainCharacter } from "../helpers/page.js";
import { TEST_FOLDER, foldersIn, readCopy, seedCopy, withoutRevisions } from "../helpers/localLayout.js";

const F = `vaelmoor_folder_${TEST_FOLDER}`;
const LEGACY = {
  characters: "vaelmoor_characters_v1",
  vault: "vaelmoor_treasure_vault_v1",
  active: "vaelmoor_active_char_id",
  history: "vaelmoor_history_v1",
  pending: "vaelmoor_save_file_pending",
};
const gem = { id: "t1", name: "Moonlit gem", itemType: "Valuable" };
const roster = (count) => Array.from({ length: count }, (_, i) => plainCharacter(`c${i}`, `Wanderer ${i}`, { notes: "A long road behind.".repeat(20) }));

// A page over `stored` with fresh modules: the store opened on what the page loaded, as the root does.
async function openedPage(t, stored, { limit, saveFile } = {}) {
  const page = installPage({ stored });
  bootFromSaveFile(page, saveFile);
  if (limit !== undefined) {
    const setItem = page.storage.setItem;
    page.storage.setItem = (key, value) => {
      const used = Object.entries(page.storage.snapshot()).filter(([name]) => name !== key).reduce((sum, [name, text]) => sum + name.length + text.length, 0);
      if (used + key.length + String(value).length > limit) throw new Error("QuotaExceededError: storage is full");
      setItem(key, value);
    };
  }
  t.mock.method(console, "error", () => {});
  t.mock.method(console, "warn", () => {});
  const [store, storage, history, notices] = await importFresh(
    "src/persistence/store.js", "src/persistence/storage.js", "src/persistence/history.js", "src/persistence/loadNotices.js",
  );
  // Nothing of this page may be written after it, into the next test's storage.
  t.after(async () => {
    store.flushStore();
    await storage.whenSaveFileSettled();
  });
  const loaded = storage.loadCharacters();
  store.openStore({ roster: loaded, activeId: storage.getActiveCharacterId() ?? loaded[0].id });
  // Every write from here on: [key, characters written].
  const writes = [];
  const spy = () => {
    const setItem = page.storage.setItem;
    page.storage.setItem = (key, value) => {
      writes.push([key.replace(F, "F"), key.length + String(value).length]);
      setItem(key, value);
    };
  };
  const written = async () => {
    storage.flushPendingSaves();
    await storage.whenSaveFileSettled();
  };
  return { page, store, storage, history, notices, loaded, writes, spy, written };
}

const setFocus = (list, index, focus) => list.map((c, i) => (i === index ? { ...c, focus } : c));

describe("what a change writes", () => {
  test("one character changed among 500 writes its own key and the history's, and the index only while the change is unsent", async (t) => {
    const characters = roster(500);
    const env = await openedPage(t, seedCopy({ characters, vault: [gem], activeId: "c0" }));
    const { store, writes } = env;
    env.spy();
    store.commit({ roster: env.loaded });
    await env.written();
    assert.deepEqual(writes, [], "the loaded records are not written back");

    store.commit({ roster: setFocus(store.storeRoster(), 250, 1), change: "Focus of Wanderer 250" });
    await env.written();
    assert.deepEqual(writes.map(([key]) => key), ["F_c_c250", "F", "F_h_1", "F_history", "F"]);
    const characterText = env.page.storage.getItem(`${F}_c_c250`).length;
    const total = writes.reduce((sum, [, size]) => sum + size, 0);
    assert.ok(total < characterText + 2 * 8_000 + 2_000, `${total} characters written for a change of one ${characterText}-character record`);
    const body = env.page.appSaves().at(-1);
    assert.equal(body.characters.length, 500, "the file still gets the whole roster");
    assert.equal(body.characters[250].focus, 1);
    assert.deepEqual(body.characters[251], characters[251], "unchanged records go out as they were");
  });

  test("a removal drops its key after the index no longer names it; a vault change writes that entry alone", async (t) => {
    const env = await openedPage(t, seedCopy({ characters: roster(3), vault: [gem, { id: "t2", name: "Ring" }] }));
    const { store, writes } = env;
    env.spy();
    const removed = [];
    const removeItem = env.page.storage.removeItem;
    env.page.storage.removeItem = (key) => {
      removed.push([key.replace(F, "F"), writes.length]);
      removeItem(key);
    };
    store.commit({ roster: store.storeRoster().filter((c) => c.id !== "c1"), change: "delete" });
    store.commit({ vault: store.storeVault().map((e) => (e.id === "t2" ? { ...e, customName: "Old ring" } : e)), change: "rename" });
    await env.written();
    const keys = writes.map(([key]) => key);
    assert.deepEqual(keys.slice(0, 2), ["F_v_t2", "F"]);
    const [key, at] = removed.find(([name]) => name === "F_c_c1");
    assert.ok(key && at >= 2, "the character's key goes once the index is written");
    assert.deepEqual(readCopy(env.page.storage).characters.map((c) => c.id), ["c0", "c2"]);
  });
});

describe("moving the whole-list keys of earlier versions", () => {
  const change = (label, before, after) => ({ label, chars: { [before.id]: [before, after] } });
  const MOVES = [
    // name, stored, roster ids afterwards, copy (ids) or null, earlier keys kept, notice
    ["nothing stored: nothing moves", {}, null, null, [], null],
    ["one character, its active id and a step of history", (() => {
      const [aria] = roster(1);
      return {
        [LEGACY.characters]: JSON.stringify([aria]), [LEGACY.active]: "c0",
        [LEGACY.history]: JSON.stringify({ version: 1, undo: [change("Focus of Wanderer 0", { ...aria, focus: 1 }, aria)], redo: [] }),
      };
    })(), ["c0"], { characters: ["c0"], steps: 1 }, [], null],
    ["500 characters and a vault", { [LEGACY.characters]: JSON.stringify(roster(500)), [LEGACY.vault]: JSON.stringify([gem]) }, null, { characters: 500, vault: ["t1"], steps: 0 }, [], null],
    ["an unreadable roster is kept aside, the vault moves", { [LEGACY.characters]: "[{not json", [LEGACY.vault]: JSON.stringify([gem]) }, null, { characters: [], vault: ["t1"], steps: 0 }, [LEGACY.characters], "unreadable"],
    ["a full storage mid-way moves nothing and keeps every earlier key", { [LEGACY.characters]: JSON.stringify(roster(40)), [LEGACY.vault]: JSON.stringify([gem]) }, 40, null, [LEGACY.characters, LEGACY.vault], "failed"],
  ];
  for (const [name, stored, rosterAfter, copy, kept, notice] of MOVES) {
    test(name, async (t) => {
      const size = Object.entries(stored).reduce((sum, [key, text]) => sum + key.length + text.length, 0);
      // The full storage takes the earlier keys and a little more, not a second copy of them.
      const env = await openedPage(t, stored, notice === "failed" ? { limit: size + 5_000 } : {});
      const items = env.page.storage.snapshot();
      const ours = Object.keys(items).filter((key) => key.startsWith(F));
      if (copy === null) assert.deepEqual(ours, [], "no piece of a copy is left behind");
      else {
        const read = readCopy(items, TEST_FOLDER);
        if (typeof copy.characters === "number") assert.equal(read.characters.length, copy.characters);
        else assert.deepEqual(read.characters.map((c) => c.id), copy.characters);
        if (copy.vault) assert.deepEqual(read.vault.map((e) => e.id), copy.vault);
        assert.equal(read.history.undo.length, copy.steps);
      }
      for (const key of Object.values(LEGACY)) {
        assert.equal(key in items, kept.includes(key) && key in stored, `${key} ${kept.includes(key) ? "kept" : "gone"}`);
      }
      if (rosterAfter !== null) {
        if (typeof rosterAfter === "number") assert.equal(env.loaded.length, rosterAfter, "the page works from what the earlier keys held");
        else assert.deepEqual(env.loaded.map((c) => c.id), rosterAfter);
      }
      const told = env.notices.getLoadNotices();
      if (notice === "failed") assert.ok(told.some((text) => /could not be moved to this browser's new storage layout/.test(text)), told.join(" | "));
      if (notice === "unreadable") assert.ok(Object.keys(items).some((key) => key.startsWith("vaelmoor_characters_v1_unreadable_")));
    });
  }

  test("a storage with room for the roster's move but not the history's moves the roster; the history gives way", async (t) => {
    const characters = roster(20);
    const steps = Array.from({ length: 20 }, (_, n) => change(`notes ${n}`, characters[0], { ...characters[0], notes: `${n}`.padEnd(2_000, "·") }));
    const stored = { [LEGACY.characters]: JSON.stringify(characters), [LEGACY.history]: JSON.stringify({ version: 1, undo: steps, redo: [] }) };
    const size = Object.entries(stored).reduce((sum, [key, text]) => sum + key.length + text.length, 0);
    const env = await openedPage(t, stored, { limit: size + stored[LEGACY.characters].length + 5_000 });
    const copy = readCopy(env.page.storage, TEST_FOLDER);
    assert.equal(copy.characters.length, 20);
    assert.equal(copy.history.undo.length, 0);
    assert.deepEqual(Object.keys(env.page.storage.snapshot()).filter((key) => key.startsWith("vaelmoor_") && !key.startsWith(F)), []);
  });

  test("with the earlier mark of changes the file never took, every moved record counts as unsent and new to the file", async (t) => {
    const env = await openedPage(t, { [LEGACY.characters]: JSON.stringify(roster(2)), [LEGACY.vault]: JSON.stringify([gem]), [LEGACY.pending]: "2026-12-30T08:00:00Z" });
    const { unsent } = readCopy(env.page.storage, TEST_FOLDER);
    assert.deepEqual(unsent, { characters: { c0: null, c1: null }, vault: { t1: null } });
  });

  test("with that mark, the browser's changes win over the file they were made against, and nothing is doubled", async (t) => {
    const [c0, c1] = roster(2);
    const changed = { ...c0, notes: "Crossed the marsh while the program was closed." };
    const saveFile = { version: 2, characters: [c0, c1, plainCharacter("c9", "Added elsewhere")], treasureVault: [gem], activeCharacterId: "c0", savedAt: "x" };
    const env = await openedPage(t, { [LEGACY.characters]: JSON.stringify([changed, c1]), [LEGACY.pending]: "2026-12-30T08:00:00Z" }, { saveFile });
    assert.deepEqual(env.loaded.map((c) => [c.id, c.notes === changed.notes]), [["c0", true], ["c1", false], ["c9", false]]);
    assert.deepEqual(env.notices.getLoadNotices().filter((notice) => /other computer/.test(notice)), []);
  });

  test("with that mark, a roster that shares no character with this folder's file is kept aside for another folder", async (t) => {
    const saveFile = { version: 2, characters: [plainCharacter("b1", "Bram of the second campaign")], treasureVault: [], activeCharacterId: "b1", savedAt: "x" };
    const env = await openedPage(t, { [LEGACY.characters]: JSON.stringify(roster(2)), [LEGACY.pending]: "2026-12-30T08:00:00Z" }, { saveFile });
    assert.deepEqual(env.loaded.map((c) => c.id), ["b1"], "this folder shows its own file");
    const others = foldersIn(env.page.storage).filter((folder) => folder !== TEST_FOLDER);
    assert.equal(others.length, 1);
    const kept = readCopy(env.page.storage, others[0]);
    assert.deepEqual(kept.characters.map((c) => c.id), ["c0", "c1"]);
    assert.deepEqual(kept.unsent.characters, { c0: null, c1: null }, "offered as changes never sent");
    assert.ok(env.notices.getLoadNotices().some((notice) => /Restore from Backup/.test(notice)));
    env.store.commit({ roster: setFocus(env.store.storeRoster(), 0, 2), change: "Focus of Bram" });
    await env.written();
    const bodies = env.page.appSaves();
    assert.ok(bodies.length > 0);
    for (const body of bodies) assert.deepEqual(body.characters.map((c) => c.id), ["b1"]);
  });

  test("an unreadable character key of the copy is kept aside and the others load", async (t) => {
    const stored = seedCopy({ characters: roster(3) });
    stored[`${F}_c_c1`] = "{torn";
    const env = await openedPage(t, stored);
    assert.deepEqual(env.loaded.map((c) => c.id), ["c0", "c2"]);
    const items = env.page.storage.snapshot();
    const kept = Object.entries(items).find(([key]) => key.startsWith("vaelmoor_characters_v1_unreadable_"));
    assert.match(kept?.[1] ?? "", /\{torn/);
    assert.equal(`${F}_c_c1` in items, false);
  });
});

describe("the undo history's ring", () => {
  test("the 101st step drops the oldest; undo and redo read only the step they take", async (t) => {
    const env = await openedPage(t, seedCopy({ characters: roster(1) }));
    const { store, page } = env;
    for (let n = 1; n <= 101; n += 1) {
      store.commit({ roster: setFocus(store.storeRoster(), 0, n % 7), change: `step ${n}` });
      store.flushStore();
    }
    const copy = readCopy(page.storage, TEST_FOLDER);
    assert.equal(copy.history.undo.length, 100);
    assert.equal(copy.history.undo[0].label, "step 2");
    assert.equal(`${F}_h_1` in page.storage.snapshot(), false, "the oldest step's key is gone");

    const reads = [];
    const getItem = page.storage.getItem;
    page.storage.getItem = (key) => {
      if (key.startsWith(`${F}_h_`)) reads.push(key);
      return getItem(key);
    };
    assert.equal(store.stepHistory("undo").label, "step 101");
    store.flushStore();
    assert.ok(reads.length <= 4, `${reads.length} step keys read for one undo`);
    page.storage.getItem = getItem;
    assert.equal(store.stepHistory("redo").label, "step 101");
    store.commit({ roster: setFocus(store.storeRoster(), 0, 5), change: "after" });
    store.stepHistory("undo");
    store.flushStore();
    const after = readCopy(page.storage, TEST_FOLDER).history;
    assert.deepEqual([after.undo.length, after.redo.map((c) => c.label)], [99, ["after"]], "a new step still keeps the ring at 100");
  });

  test("the ring holds 2 MB in all: large steps push out the oldest", async (t) => {
    const env = await openedPage(t, seedCopy({ characters: roster(1) }));
    const { store, page } = env;
    for (let n = 1; n <= 12; n += 1) {
      store.commit({ roster: [{ ...store.storeRoster()[0], notes: `${n}`.padEnd(150_000, "·") }], change: `notes ${n}` });
      store.flushStore();
    }
    const items = page.storage.snapshot();
    const steps = Object.entries(items).filter(([key]) => key.startsWith(`${F}_h_`));
    const size = steps.reduce((sum, [, text]) => sum + text.length, 0);
    assert.ok(size <= 2 * 1024 * 1024, `${size} characters of steps`);
    const labels = readCopy(items, TEST_FOLDER).history.undo.map((c) => c.label);
    assert.equal(labels.at(-1), "notes 12");
    assert.ok(labels.length < 12 && labels[0] !== "notes 1", labels.join(", "));
  });

  test("a full storage lets the history give way before the roster", async (t) => {
    const env = await openedPage(t, seedCopy({ characters: roster(1) }), { limit: 120_000 });
    const { store, page } = env;
    for (let n = 1; n <= 6; n += 1) {
      store.commit({ roster: [{ ...store.storeRoster()[0], notes: `${n}`.padEnd(12_000, "·") }], change: `notes ${n}` });
      store.flushStore();
    }
    store.commit({ roster: [{ ...store.storeRoster()[0], notes: "x".repeat(60_000) }], change: "big notes" });
    store.flushStore();
    const copy = readCopy(page.storage, TEST_FOLDER);
    assert.equal(copy.characters[0].notes.length, 60_000, "the roster was stored");
    assert.ok(copy.history.undo.length < 7);
    assert.equal(copy.history.undo.at(-1)?.label ?? "big notes", "big notes");
  });
});

describe("revisions", () => {
  test("a player's change stamps the records it changed; an undo a higher count; repairs and copies nothing", async (t) => {
    const env = await openedPage(t, seedCopy({ characters: roster(2) }));
    const { store } = env;
    const revision = (id) => store.storeRoster().find((c) => c.id === id).revision;
    store.commit({ roster: setFocus(store.storeRoster(), 0, 1), change: "Focus of Wanderer 0" });
    assert.equal(revision("c0").count, 1);
    assert.ok(!Number.isNaN(Date.parse(revision("c0").at)));
    assert.equal(revision("c1"), undefined, "an untouched record keeps none");
    store.flushStore();
    store.stepHistory("undo");
    assert.equal(store.storeRoster()[0].focus, env.loaded[0].focus);
    assert.equal(revision("c0").count, 2, "the older record comes back under a new revision");
    store.commit({ roster: setFocus(store.storeRoster(), 1, 3), change: "repair" });
    store.commit({ roster: setFocus(store.storeRoster(), 1, 2) });
    assert.equal(revision("c1"), undefined);
  });
});

describe("another window of this browser", () => {
  test("a character key it wrote is taken in; keys of other folders and other keys are not", async (t) => {
    const env = await openedPage(t, seedCopy({ characters: roster(3) }));
    const before = env.storage.loadCharacters();
    const theirs = { ...before[1], focus: 3, revision: { count: 4, at: "2026-12-30T09:00:00.000Z" } };
    env.page.storage.setItem(`${F}_c_c1`, JSON.stringify(theirs));
    const change = env.storage.adoptOtherWindowChange(`${F}_c_c1`);
    assert.deepEqual(withoutRevisions(change.stored.map((c) => ({ ...c }))).map((c) => c.focus), [before[0].focus, 3, before[2].focus]);
    assert.equal(env.storage.adoptOtherWindowChange("vaelmoor_folder_folder_other_0002_c_c1"), null, "another folder's keys are not ours");
    // Its index with only its unsent changes new: nothing to redraw, but they are ours to keep too.
    const index = JSON.parse(env.page.storage.getItem(F));
    env.page.storage.setItem(F, JSON.stringify({ ...index, unsent: { characters: { c1: null }, vault: {} } }));
    assert.equal(env.storage.adoptOtherWindowChange(F), null);
    assert.deepEqual(env.storage.unsentChanges().characters, { c1: null });
    assert.equal(env.storage.adoptOtherWindowChange("vaelmoor_sound_muted"), null);
  });
});
