// Storage against the real host: writes reach the portable save file beside the executable, a
// fresh browser profile on a copy of that folder sees the same data, and exports land in saves/.
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { useCompanion } from "./support/fixture.mjs";
import { SAVE_FILE_NAME } from "./support/host.mjs";
import { storedCopy } from "./support/localCopy.mjs";

const open = useCompanion();

const attributes = { STR: 3, DEX: 4, CON: 2, INT: 3, WIS: 1, CHA: 3 };
const aria = { id: "char_1730000000000_a1b2", name: "Aria Thornwood", totalLevel: 3, attributes };
const bram = { id: "char_1730000000001_c3d4", name: "Bram: Ironhide?", totalLevel: 1, attributes };
const lantern = { id: "vault_1730000000002_e5f6", name: "Lantern of the Drowned Saint", itemType: "Wondrous" };

// Runs one storage call sequence inside the page, through the module the app itself loads.
// Handed over as source text that the test tool evaluates: the page's own policy forbids
// building functions from strings.
function inPage(page, action, argument) {
  return page.evaluate(`(async () => {
    const storage = await import("/app/utils/storage.js");
    const backupTools = await import("/app/utils/backupTools.js");
    const result = await (${action.toString()})(storage, backupTools, ${argument === undefined ? "undefined" : JSON.stringify(argument)});
    await storage.whenSaveFileSettled();
    return result;
  })()`);
}

async function openMounted(t, options) {
  const opened = await open(t, options);
  await opened.page.waitForFunction(() => document.getElementById("root")?.childElementCount > 0);
  return opened;
}

const readSave = (host) => JSON.parse(readFileSync(join(host.dir, SAVE_FILE_NAME), "utf8"));

describe("storage and the host's files", () => {
  test("writes reach the save file, and a fresh profile on a copy of that folder sees the same data", async (t) => {
    const first = await openMounted(t);
    await inPage(
      first.page,
      (storage, _tools, { characters, vault }) => {
        storage.saveCharacters(characters);
        storage.setActiveCharacterId(characters[1].id);
        storage.saveTreasureVault(vault);
      },
      { characters: [aria, bram], vault: [lantern] },
    );

    const saved = readSave(first.host);
    assert.deepEqual(Object.keys(saved), ["version", "characters", "treasureVault", "activeCharacterId", "savedAt", "folderId"]);
    assert.deepEqual(saved.characters.map((c) => c.name), [aria.name, bram.name]);
    assert.equal(saved.activeCharacterId, bram.id);
    assert.deepEqual(saved.treasureVault, [lantern]);

    // Only one companion serves at a time: close the first before starting from its folder's copy.
    const carried = readFileSync(join(first.host.dir, SAVE_FILE_NAME), "utf8");
    await first.context.close();
    await first.host.stop();
    const second = await openMounted(t, { save: carried });
    const seen = await inPage(second.page, (storage) => ({
      names: storage.loadCharacters().map((c) => c.name),
      active: storage.getActiveCharacterId(),
      vault: storage.loadTreasureVault(),
    }));
    assert.deepEqual(seen, { names: [aria.name, bram.name], active: bram.id, vault: [lantern] });
    // The fresh profile keeps its copy under the folder's identity the file carries.
    const copy = await storedCopy(second.page);
    assert.deepEqual(copy.characters.map((c) => c.id), [aria.id, bram.id]);
    assert.equal(copy.folder, JSON.parse(carried).folderId);
  });

  test("exports through saveExportInSaves land in the saves folder", async (t) => {
    const { page, host } = await openMounted(t);
    const replies = await inPage(
      page,
      async (storage, tools, { characters, vault }) => {
        storage.saveCharacters(characters);
        storage.saveTreasureVault(vault);
        return [
          await tools.saveExportInSaves("all", tools.fullBackupJson()),
          await tools.saveExportInSaves("vault", tools.vaultJson()),
          await tools.saveExportInSaves("character", storage.exportCharactersJson(characters[1]), characters[1]),
          await tools.saveExportInSaves("character", "{not json", characters[0]).catch((error) => error.message),
        ];
      },
      { characters: [aria, bram], vault: [lantern] },
    );

    const [all, vault, character, refused] = replies;
    assert.deepEqual(
      [all.fileName, vault.fileName, character.fileName],
      ["Vaelmoor_complete_save.json", "Vault.json", "Bram_ Ironhide_.json"],
    );
    assert.equal(refused, "Invalid character export.");
    const saves = join(host.dir, "saves");
    const backup = JSON.parse(readFileSync(join(saves, all.fileName), "utf8"));
    assert.deepEqual(backup.characters.map((c) => c.name), [aria.name, bram.name]);
    assert.deepEqual(backup.treasureVault, [lantern]);
    assert.deepEqual(JSON.parse(readFileSync(join(saves, vault.fileName), "utf8")).treasureVault, [lantern]);
    assert.equal(readFileSync(join(saves, character.fileName), "utf8"), JSON.stringify(bram, null, 2));
  });

  test("unreadable stored characters are copied into the saves folder before anything replaces them", async (t) => {
    const corrupt = '[{"id":"char_9","name":"Mira","attributes":{"STR":3}';
    const dialogs = [];
    const { page, host } = await openMounted(t, {
      beforeOpen: async (context, tab) => {
        await context.addInitScript((text) => localStorage.setItem("vaelmoor_characters_v1", text), corrupt);
        tab.on("dialog", (dialog) => {
          dialogs.push(dialog.message());
          dialog.dismiss().catch(() => {});
        });
      },
    });
    const names = await inPage(page, (storage) => storage.loadCharacters().map((c) => c.name));
    assert.deepEqual(names, ["Valerius the Bold"]);

    const saves = join(host.dir, "saves");
    const kept = existsSync(saves) ? readdirSync(saves).filter((name) => name.startsWith("Unreadable characters")) : [];
    assert.equal(kept.length, 1);
    assert.equal(JSON.parse(readFileSync(join(saves, kept[0]), "utf8")).unreadableCharacters, corrupt);
    assert.equal(dialogs.length, 1);
    assert.ok(dialogs[0].includes(`saves/${kept[0]}`));
    const backupKeys = await page.evaluate(() =>
      Object.keys(localStorage).filter((key) => key.startsWith("vaelmoor_characters_v1_unreadable_")),
    );
    assert.equal(backupKeys.length, 1);
  });
});
