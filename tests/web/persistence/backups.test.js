import { describe, it, beforeEach } from "node:test";
import assert from "node:assert/strict";

import {
  addAllFromJson,
  addVaultFromJson,
  fullBackupJson,
  saveExportInSaves,
  vaultFromJson,
  vaultJson,
} from "../../../web/src/persistence/backups.js";
import { whenSaveFileSettled } from "../../../web/src/persistence/storage.js";
import { installPage, plainCharacter } from "../helpers/page.js";
import { seedCopy } from "../helpers/localLayout.js";
import { dismissLoadNotice, getLoadNotices } from "../../../web/src/persistence/loadNotices.js";

const mine = plainCharacter("char_mine", "Mine", {
  inventory: [{ id: "e0", name: "Elixir", elixirCreatorId: "char_a" }],
});
const gem = { id: "v1", name: "Moonlit gem" };

function backupText() {
  const ayla = plainCharacter("char_a", "Ayla", {
    inventory: [{ id: "i1", name: "Elixir of Vigor", elixirCreatorId: "char_a", treasureData: { creatorId: "char_b" } }],
    followers: [{ id: "f1", ownerCharacterId: "char_b", notes: { characterId: "char_a" } }],
  });
  const borin = plainCharacter("char_b", "Borin");
  return JSON.stringify({
    version: 2,
    characters: [ayla, borin],
    treasureVault: [
      { id: "v9", name: "Bloodstone", bloodstoneCreatorId: "char_b" },
      { id: "v8", name: "Soulstone", soulstoneCreatorId: "char_outside", name2: "char_a" },
    ],
    activeCharacterId: "char_b",
    savedAt: "2024-01-01T00:00:00.000Z",
  });
}

function stockedPage(extra) {
  return installPage({
    stored: seedCopy({ characters: [mine], vault: [gem], activeId: mine.id }),
    ...extra,
  });
}

describe("merging a full backup", () => {
  beforeEach(() => whenSaveFileSettled());

  it("refuses a backup with a character it cannot repair, naming the field, and adds nothing", async () => {
    const page = stockedPage();
    const before = page.storage.snapshot();
    const backup = JSON.parse(backupText());
    backup.characters[1].attributes = { ...backup.characters[1].attributes, STR: "STR 5" };
    assert.throws(() => addAllFromJson(JSON.stringify(backup)), {
      message: 'Cannot import "Borin": attributes.STR must be a whole number from 1 to 5, not "STR 5".',
    });
    await whenSaveFileSettled();
    assert.deepEqual(page.storage.snapshot(), before);
  });

  it("adds everything twice over under distinct new ids, leaving existing data untouched", async () => {
    const page = stockedPage();

    assert.deepEqual(addAllFromJson(backupText()), { characters: 2, treasure: 2 });
    assert.deepEqual(addAllFromJson(backupText()), { characters: 2, treasure: 2 });
    await whenSaveFileSettled();

    const roster = page.copy().characters;
    const vault = page.copy().vault;
    assert.deepEqual(roster.map((c) => c.name), ["Mine", "Ayla", "Borin", "Ayla", "Borin"]);
    assert.deepEqual(roster[0], mine);
    assert.deepEqual(vault[0], gem);
    const newCharacterIds = roster.slice(1).map((c) => c.id);
    const newVaultIds = vault.slice(1).map((v) => v.id);
    assert.equal(new Set(newCharacterIds).size, 4);
    assert.equal(new Set(newVaultIds).size, 4);
    assert.ok(newCharacterIds.every((id) => /^char_import_\d+_[0-9a-z]{10}$/.test(id)));
    assert.ok(newVaultIds.every((id) => /^vault_import_\d+_[0-9a-z]{10}$/.test(id)));
    assert.ok(roster.slice(1).every((c) => typeof c.updatedAt === "number"));
    assert.equal(page.copy().activeId, mine.id, "the backup's active id is not used");
    assert.deepEqual(page.events, ["vaelmoor-vault-changed", "vaelmoor-vault-changed"]);

    const writes = page.appSaves();
    assert.deepEqual(writes.at(-1).characters, roster);
    assert.deepEqual(writes.at(-1).treasureVault, vault);
  });

  it("re-points creator and owner ids to the new copies inside the backup only", () => {
    const page = stockedPage();
    addAllFromJson(backupText());

    const [existing, ayla, borin] = page.copy().characters;
    const [, bloodstone, soulstone] = page.copy().vault;
    const elixir = ayla.inventory[0];
    assert.equal(elixir.elixirCreatorId, ayla.id);
    assert.equal(elixir.treasureData.creatorId, borin.id);
    assert.equal(ayla.followers[0].ownerCharacterId, borin.id);
    assert.equal(ayla.followers[0].notes.characterId, ayla.id);
    assert.equal(bloodstone.bloodstoneCreatorId, borin.id);
    assert.equal(soulstone.soulstoneCreatorId, "char_outside", "ids outside the backup stay");
    assert.equal(soulstone.name2, "char_a", "only reference members are re-pointed");
    assert.equal(existing.inventory[0].elixirCreatorId, "char_a", "the existing roster is not touched");
  });

  it("refuses a backup whose character is nested too deeply to be written out, and changes nothing", async () => {
    const character = JSON.stringify({ ...plainCharacter("char_x", "Xan"), notes: "@" }).replace('"@"', `${"[".repeat(5000)}${"]".repeat(5000)}`);
    const page = stockedPage();
    const before = page.storage.snapshot();
    assert.throws(() => addAllFromJson(`{"characters":[${character}],"treasureVault":[]}`), {
      message: 'Cannot import "Xan": the record cannot be written out: its lists and objects are nested more than 1000 levels deep.',
    });
    await whenSaveFileSettled();
    assert.deepEqual(page.storage.snapshot(), before);
    assert.equal(page.fetch.calls.length, 0);
  });

  it("refuses backups of the wrong form and changes nothing", async () => {
    const shapeError = "Invalid full backup. Expected characters and treasureVault arrays.";
    const entryError = "Invalid characters or Vault items in the backup.";
    const good = plainCharacter("char_x", "Xan");
    const refused = [
      ["{broken", shapeError],
      ["[]", shapeError],
      [JSON.stringify({ characters: [good] }), shapeError],
      [JSON.stringify({ characters: {}, treasureVault: [] }), shapeError],
      [JSON.stringify({ characters: [{ ...good, name: "   " }], treasureVault: [] }), entryError],
      [JSON.stringify({ characters: [{ ...good, name: 7 }], treasureVault: [] }), entryError],
      [JSON.stringify({ characters: [{ ...good, attributes: [] }], treasureVault: [] }), entryError],
    ];
    for (const [text, message] of refused) {
      const page = stockedPage();
      const before = page.storage.snapshot();
      assert.throws(() => addAllFromJson(text), { message }, text);
      await whenSaveFileSettled();
      assert.deepEqual(page.storage.snapshot(), before, text);
      assert.equal(page.fetch.calls.length, 0, text);
      assert.deepEqual(page.events, [], text);
    }
  });
});

describe("entries of an import that are not records", () => {
  it("are left out of every import and counted in one notice each; the rest is added", async () => {
    const good = plainCharacter("char_x", "Xan");
    const cases = [
      [() => addVaultFromJson(JSON.stringify({ vault: [gem, 5, [gem], {}] })), 3, ["Moonlit gem", "Moonlit gem"]],
      [() => addAllFromJson(JSON.stringify({ characters: [good, null, "x"], treasureVault: [gem, null, [gem]] })), 4, ["Moonlit gem", "Moonlit gem"]],
    ];
    for (const [run, setAside, vaultNames] of cases) {
      getLoadNotices().forEach(dismissLoadNotice);
      const page = stockedPage();
      run();
      await whenSaveFileSettled();
      assert.deepEqual(page.copy().vault.map((entry) => entry.name), vaultNames);
      assert.deepEqual(getLoadNotices(), [`${setAside} entries of the imported file were not characters or Vault items and were left out.`]);
    }
  });

  it("a backup holding one id twice keeps its references with the first holder", () => {
    const page = stockedPage();
    const first = plainCharacter("dup", "First");
    const second = plainCharacter("dup", "Second");
    const elixir = { id: "e1", name: "Elixir", elixirCreatorId: "dup" };
    addAllFromJson(JSON.stringify({ characters: [first, second], treasureVault: [elixir] }));
    const roster = page.copy().characters;
    const [, firstCopy, secondCopy] = roster;
    assert.notEqual(firstCopy.id, secondCopy.id);
    assert.equal(page.copy().vault.at(-1).elixirCreatorId, firstCopy.id);
  });
});

describe("vault files", () => {
  beforeEach(() => whenSaveFileSettled());

  it("accepts a bare list or an object holding treasureVault or vault", () => {
    const entries = [{ id: "a", name: "Ruby" }];
    assert.deepEqual(vaultFromJson(JSON.stringify(entries)), entries);
    assert.deepEqual(vaultFromJson(JSON.stringify({ version: 1, treasureVault: entries })), entries);
    assert.deepEqual(vaultFromJson(JSON.stringify({ vault: entries })), entries);
    assert.deepEqual(vaultFromJson(JSON.stringify({ treasureVault: "old", vault: entries })), entries);
    for (const text of ["{nope", "null", "{}", JSON.stringify({ vault: [null] }), JSON.stringify([[1]]), '"text"']) {
      assert.throws(() => vaultFromJson(text), { message: "Invalid Vault JSON file." }, text);
    }
  });

  it("adds copies of the entries under new ids after the stored vault and announces the change", async () => {
    const page = stockedPage();
    const incoming = [{ id: "v1", name: "Ruby", effects: ["+1 CHA"] }, { name: "Opal" }];

    assert.equal(addVaultFromJson(JSON.stringify({ vault: incoming })), 2);
    await whenSaveFileSettled();

    const vault = page.copy().vault;
    assert.deepEqual(vault.map((entry) => entry.name), ["Moonlit gem", "Ruby", "Opal"]);
    assert.equal(vault[0].id, "v1");
    assert.ok(vault.slice(1).every((entry) => /^vault_import_\d+_[0-9a-z]{10}$/.test(entry.id)));
    assert.notEqual(vault[1].id, vault[2].id);
    assert.deepEqual(vault[1].effects, ["+1 CHA"]);
    assert.deepEqual(page.events, ["vaelmoor-vault-changed"]);
    assert.deepEqual(page.appSaves().at(-1).treasureVault, vault);
  });

  it("an invalid vault file changes nothing", async () => {
    const page = stockedPage();
    const before = page.storage.snapshot();
    assert.throws(() => addVaultFromJson(JSON.stringify({ vault: [null, 5] })), { message: "Invalid Vault JSON file." });
    await whenSaveFileSettled();
    assert.deepEqual(page.storage.snapshot(), before);
    assert.deepEqual(page.events, []);
  });
});

describe("export texts", () => {
  it("write the vault and the full backup with their members in order, indented by two spaces", () => {
    stockedPage();
    const vault = vaultJson();
    assert.deepEqual(Object.keys(JSON.parse(vault)), ["version", "treasureVault", "exportedAt"]);
    assert.deepEqual(JSON.parse(vault).treasureVault, [gem]);
    assert.match(vault, /^\{\n {2}"version": 1,/);

    const full = JSON.parse(fullBackupJson());
    assert.deepEqual(Object.keys(full), ["version", "characters", "treasureVault", "activeCharacterId", "savedAt"]);
    assert.deepEqual([full.version, full.characters, full.treasureVault, full.activeCharacterId], [2, [mine], [gem], mine.id]);
  });
});

describe("saving an export into the saves folder", () => {
  const character = { name: "Ayla", totalLevel: 3 };

  it("posts the export request and returns the host's reply", async () => {
    const reply = { ok: true, fileName: "Ayla.json", path: "/app/saves/Ayla.json" };
    const page = installPage({ responder: () => ({ body: reply }) });

    assert.deepEqual(await saveExportInSaves("character", '{"a":1}', character), reply);
    assert.deepEqual(await saveExportInSaves("vault", "{}"), reply);

    const [first, second] = page.fetch.to("/__export");
    assert.equal(first.method, "POST");
    assert.deepEqual(first.body, { kind: "character", characterName: "Ayla", totalLevel: 3, content: '{"a":1}' });
    assert.deepEqual(second.body, { kind: "vault", characterName: "", totalLevel: 0, content: "{}" });
  });

  it("throws the host's message, or a plain one when the reply says nothing useful", async () => {
    const cases = [
      [{ status: 400, body: { error: "Invalid character level." } }, "Invalid character level."],
      [{ status: 500, body: {} }, "Could not save the export."],
      [{ status: 200, body: { ok: false } }, "Could not save the export."],
      [{ status: 200, body: "<html>not json</html>" }, "Could not read the file-save response."],
    ];
    for (const [reply, message] of cases) {
      installPage({ responder: () => reply });
      await assert.rejects(saveExportInSaves("character", "{}", character), { message });
    }
    installPage({
      responder: () => {
        throw new TypeError("Failed to fetch");
      },
    });
    await assert.rejects(saveExportInSaves("all", "{}"), { message: "Failed to fetch" });
  });
});
