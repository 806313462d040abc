import { test } from "node:test";
import assert from "node:assert/strict";

import { importFresh } from "../support/modules.mjs";
import { createMemoryStorage } from "../helpers/memoryStorage.js";
import { makeCharacter } from "../fixtures/characters.js";
import { readCopy } from "../helpers/localLayout.js";

// A storage with room for `limit` characters of text in all; a write beyond it is refused.
function limitedStorage(limit) {
  const storage = createMemoryStorage();
  const setItem = storage.setItem;
  storage.setItem = (key, value) => {
    const others = Object.entries(storage.snapshot()).filter(([name]) => name !== key);
    const used = others.reduce((sum, [name, text]) => sum + name.length + text.length, 0);
    if (used + key.length + String(value).length > limit) throw new Error("QuotaExceededError: storage is full");
    setItem(key, value);
  };
  return storage;
}

test("a full storage keeps the roster: the undo history gives way, oldest first", async (t) => {
  const saved = globalThis.localStorage;
  const storage = limitedStorage(60_000);
  globalThis.localStorage = storage;
  t.after(() => {
    globalThis.localStorage = saved;
  });
  t.mock.method(console, "error", () => {});
  t.mock.method(console, "warn", () => {});
  const [history, rules, storageModule] = await importFresh(
    "src/persistence/history.js", "src/rules/character/history.js", "src/persistence/storage.js",
  );
  const aria = makeCharacter({ id: "c1", name: "Aria" });
  let roster = [aria];
  for (let n = 1; n <= 8; n += 1) {
    const next = [{ ...aria, notes: `${n}`.padEnd(3_000, "·") }];
    history.recordChange(rules.diffRosters(roster, next, "c1", "c1", `notes ${n}`));
    roster = next;
  }
  assert.equal(history.loadHistory().undo.length, 8);

  const big = [{ ...aria, notes: "x".repeat(20_000) }];
  storageModule.saveCharacters(big);
  assert.deepEqual(readCopy(storage)?.characters, big, "the roster was stored");
  const left = history.loadHistory().undo.map((change) => change.label);
  assert.ok(left.length < 8, "some history gave way");
  assert.deepEqual(left, ["notes 1", "notes 2", "notes 3", "notes 4", "notes 5", "notes 6", "notes 7", "notes 8"].slice(8 - left.length), "the newest are kept");
});
