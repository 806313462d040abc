import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { importFresh } from "../support/modules.mjs";
import { installPage, plainCharacter } from "../helpers/page.js";
import { seedCopy, withoutRevisions } from "../helpers/localLayout.js";

const gem = { id: "t1", name: "Moonlit gem", itemType: "Valuable" };
const crown = { id: "t2", name: "Crown of ash", itemType: "Worn", customName: "Old crown" };
const tea = { id: "t3", name: "Herbal tea", itemType: "Consumable", herbalTeaCreatorId: "c1", herbalTeaBatch: 5 };
const elixir = { id: "t4", name: "Elixir", itemType: "Consumable", elixirCreatorId: "c1", elixirBatch: 2 };
const rope = { id: "i_rope", name: "Silk rope", quantity: 2, category: "Gear" };

async function openedStore(t, { roster, vault }) {
  const page = installPage({ stored: seedCopy({ characters: roster, vault }) });
  t.mock.method(console, "error", () => {});
  const [store, storage, backups, herbalTea, pipeline, treasure, vaultTransfer] = await importFresh(
    "src/persistence/store.js", "src/persistence/storage.js", "src/persistence/backups.js", "src/persistence/herbalTea.js",
    "src/rules/character/pipeline.js", "src/rules/items/treasure.js", "src/rules/items/vaultTransfer.js",
  );
  store.openStore({ roster, activeId: roster[0].id });
  // What the page would show and what storage holds once the waiting write is done (the
  // revisions each change stamps left out: an undo brings the records back under new ones).
  const state = () => JSON.stringify({ roster: withoutRevisions(store.storeRoster()), vault: withoutRevisions(store.storeVault()) });
  const stored = () => {
    storage.flushPendingSaves();
    const copy = page.copy();
    return JSON.stringify({ roster: withoutRevisions(copy.characters), vault: withoutRevisions(copy.vault) });
  };
  return { page, store, storage, backups, herbalTea, pipeline, treasure, vaultTransfer, state, stored };
}

// One player action each, as its screen makes it: every commit inside it is one undo step.
const VAULT_ACTIONS = [
  ["treasure roll", ({ store, treasure }) => store.commit({ vault: treasure.withEntryInFront(store.storeVault(), { id: "new1", name: "Rolled" }), change: "roll" })],
  ["rename", ({ store, treasure }) => store.commit({ vault: treasure.renameEntry(store.storeVault(), "t2", "Ember crown"), change: "rename" })],
  ["delete", ({ store, treasure }) => store.commit({ vault: treasure.withoutEntry(store.storeVault(), "t1"), change: "delete" })],
  ["clear", ({ store }) => store.commit({ vault: [], change: "Clear Vault" })],
  ["move to a character", ({ store, pipeline }) => {
    const entry = store.storeVault()[1];
    store.commit({
      roster: pipeline.transferTreasure(store.storeRoster(), entry, "c2", 1000),
      vault: store.storeVault().filter((kept) => kept.id !== entry.id),
      change: "treasure to Bram",
    });
  }],
  ["move to the vault (the shop: inventory and vault in two commits)", ({ store, vaultTransfer }) => {
    const moved = vaultTransfer.moveItemToVault(store.storeRoster()[0], "i_rope", 1000);
    store.commit({ roster: [moved.character, ...store.storeRoster().slice(1)], change: "equipment of Aria" });
    store.commit({ vault: [moved.entry, ...store.storeVault()], change: "move to the Vault" });
  }],
  ["import vault", ({ backups }) => backups.addVaultFromJson(JSON.stringify([{ name: "Imported idol" }]))],
  ["a maker's clean-up (the elixir made by Aria leaves the vault)", ({ store, pipeline }) => {
    const aria = store.storeRoster()[0];
    const updated = { ...aria, inventory: [...aria.inventory, { id: "i_elixir", name: "Elixir", quantity: 1, elixirCreatorId: "c1" }] };
    const result = pipeline.applyCharacterUpdate(store.storeRoster(), store.storeVault, updated);
    assert.ok(result.vaultChanged);
    store.commit({ roster: result.roster, vault: result.vault, change: "equipment of Aria" });
  }],
  ["tea clean-up, inside the brewing", ({ store, herbalTea }) => {
    herbalTea.recordHerbalTeaBatch("c1", 77);
    store.commit({ roster: [{ ...store.storeRoster()[0], focus: 1 }, ...store.storeRoster().slice(1)], change: "skills of Aria" });
  }],
];

describe("the store", () => {
  for (const [name, act] of VAULT_ACTIONS) {
    test(`${name}: one undo step puts roster and vault back exactly, redo makes them again`, async (t) => {
      const roster = [plainCharacter("c1", "Aria", { inventory: [rope] }), plainCharacter("c2", "Bram")];
      const env = await openedStore(t, { roster, vault: [gem, crown, tea, elixir] });
      const before = env.state();
      const storedBefore = env.stored();
      act(env);
      await Promise.resolve();
      const after = env.state();
      assert.notEqual(after, before, "the action changed something");
      assert.equal(env.stored(), after, "storage holds what the page shows");
      assert.equal(env.store.stepHistory("undo") !== null, true);
      assert.equal(env.state(), before);
      assert.equal(env.stored(), storedBefore);
      env.store.stepHistory("redo");
      assert.equal(env.state(), after);
      assert.equal(env.stored(), after);
      assert.equal(env.page.copy().history.undo.length, 1, "one step");
    });
  }

  const SHARED_IDS = [
    ["two characters", (a, b) => ({ roster: [a, { ...b, id: a.id }] }), 'two characters would share the id "c1"'],
    ["two vault items", () => ({ vault: [gem, { ...crown, id: gem.id }] }), 'two Vault items would share the id "t1"'],
  ];
  for (const [name, change, words] of SHARED_IDS) {
    test(`a commit leaving ${name} with one id is refused with a clear message and changes nothing`, async (t) => {
      const roster = [plainCharacter("c1", "Aria"), plainCharacter("c2", "Bram")];
      const env = await openedStore(t, { roster, vault: [gem, crown] });
      const before = env.state();
      const storedBefore = env.stored();
      const result = env.store.commit({ ...change(...roster), change: "bad" });
      assert.equal(result.ok, false);
      assert.match(result.message, new RegExp(words));
      assert.deepEqual(env.page.alerts, [result.message]);
      assert.equal(env.state(), before);
      assert.equal(env.stored(), storedBefore);
      assert.equal(env.page.copy().history.undo.length, 0, "no step recorded");
    });
  }

  test("changes before the frame are written once after it: the touched records and the index, then the history; one body to the file", async (t) => {
    const aria = plainCharacter("c1", "Aria");
    const env = await openedStore(t, { roster: [aria], vault: [] });
    const { store, page, storage } = env;
    const writes = [];
    const setItem = page.storage.setItem;
    page.storage.setItem = (key, value) => {
      writes.push(key.replace("vaelmoor_folder_folder_tests_0001", "F"));
      setItem(key, value);
    };
    store.commit({ roster: [{ ...aria, focus: 1 }], change: "Focus of Aria" });
    store.commit({ vault: [gem], change: "roll" });
    store.commit({ roster: [{ ...aria, focus: 2 }], change: "Focus of Aria" });
    assert.deepEqual(writes, [], "nothing is written before the frame");
    await new Promise((resolve) => setTimeout(resolve, 150));
    await storage.whenSaveFileSettled();
    // The index again once the file took the body: nothing is unsent any more.
    assert.deepEqual(writes, ["F_c_c1", "F_v_t1", "F", "F_h_1", "F_history", "F"]);
    assert.equal(page.copy().characters[0].focus, 2);
    assert.deepEqual(page.copy().unsent, { characters: {}, vault: {} });
    assert.equal(page.appSaves().length, 1, "one body for the frame's changes");
    assert.deepEqual(withoutRevisions(page.appSaves()[0].treasureVault), [gem]);
    assert.equal(page.appSaves()[0].characters[0].focus, 2);
  });

  test("a change still waiting is written before anything reads storage", async (t) => {
    const aria = plainCharacter("c1", "Aria");
    const env = await openedStore(t, { roster: [aria], vault: [] });
    env.store.commit({ vault: [gem], change: "roll" });
    assert.deepEqual(withoutRevisions(env.storage.loadTreasureVault()), [gem]);
    assert.equal(JSON.parse(env.backups.vaultJson()).treasureVault.length, 1);
  });
});
