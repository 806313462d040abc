import { describe, it, beforeEach } from "node:test";
import assert from "node:assert/strict";

import { recordHerbalTeaBatch } from "../../../web/src/persistence/herbalTea.js";
import { latestTeaBatch } from "../../../web/src/persistence/teaBatches.js";
import { flushPendingSaves, whenSaveFileSettled } from "../../../web/src/persistence/storage.js";
import { VAULT_KEY, installPage } from "../helpers/page.js";
import { seedCopy, withoutRevisions } from "../helpers/localLayout.js";

const gem = { id: "v1", name: "Moonlit gem", itemType: "Valuable" };
const myTea = { id: "v2", name: "Herbal tea", herbalTeaCreatorId: "char_1", herbalTeaBatch: 5 };
const theirTea = { id: "v3", name: "Herbal tea", herbalTeaCreatorId: "char_2", herbalTeaBatch: 6 };
const oldShapeTea = { id: "v4", name: "Herbal tea", treasureData: { herbalTeaCreatorId: "char_1" } };

describe("recording a brewed herbal tea", () => {
  beforeEach(() => whenSaveFileSettled());

  it("keeps the batch, takes the brewer's teas out of the vault, keeps every other entry and tells the vault", () => {
    const page = installPage({ stored: seedCopy({ vault: [gem, myTea, theirTea, oldShapeTea] }) });
    recordHerbalTeaBatch("char_1", 1234);
    flushPendingSaves();
    assert.equal(latestTeaBatch("char_1"), "1234");
    assert.deepEqual(withoutRevisions(page.copy().vault), [gem, theirTea]);
    assert.deepEqual(page.events, ["vaelmoor-vault-changed"]);
  });

  // A vault stored by an earlier version: it moves into the folder's copy only when it can, whole.
  it("a refused or unreadable storage stops nothing and loses no vault entry", (t) => {
    t.mock.method(console, "error", () => {});
    const stocked = JSON.stringify([gem, myTea]);
    const cases = [
      // name, stored vault, storage switch, vault text afterwards, batch afterwards
      ["an unreadable vault is not overwritten", "not json", null, "not json", "1234"],
      ["refused writes leave the stored vault whole", stocked, "failWrites", stocked, "99"],
      ["refused reads", stocked, "failReads", stocked, null],
    ];
    for (const [name, vault, failure, after, batch] of cases) {
      const page = installPage({ stored: { [VAULT_KEY]: vault, tea_char_1: "99" } });
      if (failure) page.storage[failure] = true;
      assert.doesNotThrow(() => recordHerbalTeaBatch("char_1", 1234), name);
      assert.doesNotThrow(() => flushPendingSaves(), name);
      page.storage.failReads = false;
      assert.equal(page.storage.getItem(VAULT_KEY), after, name);
      if (batch !== null) assert.equal(page.storage.getItem("tea_char_1"), batch, name);
      // The vault is told only when a tea left it.
      assert.deepEqual(page.events, failure === "failWrites" ? ["vaelmoor-vault-changed"] : [], name);
    }
  });
});
