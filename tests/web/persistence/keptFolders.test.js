import { describe, it, beforeEach, afterEach } from "node:test";
import assert from "node:assert/strict";

import {
  describeFolderCopy, folderCopyBackupText, offeredFolderCopies, otherFoldersKeptNotice,
} from "../../../web/src/persistence/keptFolders.js";
import { createMemoryStorage } from "../helpers/memoryStorage.js";

const HERE = "folder_1767000000000_here0000";
const HOME = "folder_1767000000001_home0000";
const STICK = "folder_1767000000002_stick000";
const rev = { count: 3, at: "2026-12-30T10:00:00.000Z" };

const index = (extra) => JSON.stringify({ version: 2, order: [], vault: [], activeId: null, path: null, unsent: { characters: {}, vault: {} }, ...extra });

// Three folders' copies in one browser: this one, one with changes its file never got, one fully sent.
function browser() {
  return createMemoryStorage({
    [`vaelmoor_folder_${HERE}`]: index({ order: ["h1"], path: "/home/ana/Here", unsent: { characters: { h1: null }, vault: {} } }),
    [`vaelmoor_folder_${HOME}`]: index({ order: ["a", "b"], vault: ["g"], activeId: "b", path: "/home/ana/Vaelmoor", unsent: { characters: { b: rev }, vault: {} } }),
    [`vaelmoor_folder_${HOME}_c_a`]: JSON.stringify({ id: "a", name: "Aria" }),
    [`vaelmoor_folder_${HOME}_c_b`]: JSON.stringify({ id: "b", name: "Bram" }),
    [`vaelmoor_folder_${HOME}_v_g`]: JSON.stringify({ id: "g", name: "Moonlit gem" }),
    [`vaelmoor_folder_${STICK}`]: index({ order: ["s"], path: "/media/stick/Vaelmoor" }),
    [`vaelmoor_folder_${STICK}_c_s`]: JSON.stringify({ id: "s", name: "Sable" }),
    // Keys that only look like a folder's index: a step of the history, a record, something else.
    [`vaelmoor_folder_${STICK}_history`]: JSON.stringify({ undo: [1], redo: [], next: 2 }),
    [`vaelmoor_folder_${HOME}_h_1`]: JSON.stringify({ label: "a step" }),
    vaelmoor_characters_v1: "[]",
  });
}

describe("other folders' copies kept in this browser", () => {
  const saved = globalThis.localStorage;
  let storage;
  beforeEach(() => {
    storage = browser();
    globalThis.localStorage = storage;
  });
  afterEach(() => {
    globalThis.localStorage = saved;
  });

  it("offers the copies whose file never received their changes, and every copy to a folder that started without a save file", () => {
    const paths = (copies) => copies.map((copy) => copy.path);
    assert.deepEqual(paths(offeredFolderCopies(HERE, {})), ["/home/ana/Vaelmoor"]);
    assert.deepEqual(paths(offeredFolderCopies(HERE, { startedWithoutSaveFile: true })), ["/home/ana/Vaelmoor", "/media/stick/Vaelmoor"]);
    assert.deepEqual(paths(offeredFolderCopies(HOME, {})), ["/home/ana/Here"], "a folder's own copy is never offered to it");
  });

  it("reads as the player recognises it", () => {
    const [home, stick] = offeredFolderCopies(HERE, { startedWithoutSaveFile: true });
    assert.equal(describeFolderCopy(home), "Changes kept in this browser for the folder /home/ana/Vaelmoor — not yet in its save file · 2 characters");
    assert.equal(describeFolderCopy(stick), "Characters kept in this browser for the folder /media/stick/Vaelmoor — its save file holds them too · 1 character");
    assert.match(otherFoldersKeptNotice([home, stick]), /characters of 2 other save folders \(\/home\/ana\/Vaelmoor, \/media\/stick\/Vaelmoor\) are kept in this browser: you can take them in from "Restore from Backup"\./);
    assert.equal(otherFoldersKeptNotice([]), null);
  });

  it("gives a kept copy as a full backup of its records, in order, leaving out what cannot be read", () => {
    storage.setItem(`vaelmoor_folder_${HOME}_c_a`, "{broken");
    const backup = JSON.parse(folderCopyBackupText(HOME));
    assert.deepEqual(backup.characters.map((c) => c.name), ["Bram"]);
    assert.deepEqual(backup.treasureVault.map((v) => v.name), ["Moonlit gem"]);
    assert.equal(backup.activeCharacterId, "b");
    assert.throws(() => folderCopyBackupText("folder_gone_000000"), /no longer holds that folder's copy/);
  });
});
