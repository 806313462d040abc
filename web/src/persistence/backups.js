// Backups and exports: the vault and full-backup files, adding characters and treasure from such
// files (imports only ever add, under new ids), and writing exports into the saves folder.
import { getActiveCharacterId, loadCharacters, loadTreasureVault } from "./storage.js";
import { commit, storeActiveId, storeRoster, storeVault } from "./store.js";
import { importLabel } from "../rules/character/history.js";
import { randomBase36 } from "../rules/core/dice.js";
import { chooseCharacterExportName } from "./exportNames.js";
import { recordProblem } from "./repairs/fields.js";
import { isRecord } from "../rules/core/records.js";
import { isKeptRecord } from "./recordIds.js";
import { addLoadNotice, importSetAsideNotice } from "./loadNotices.js";

export { VAULT_CHANGED_EVENT, announceVaultChanged } from "./vaultEvents.js";

export const vaultImportLabel = (count) => `import of ${count} Vault item${count === 1 ? "" : "s"}`;

const INVALID_VAULT = "Invalid Vault JSON file.";
const INVALID_BACKUP = "Invalid full backup. Expected characters and treasureVault arrays.";
const INVALID_BACKUP_ENTRIES = "Invalid characters or Vault items in the backup.";
const STORAGE_REFUSED = "this browser's storage refused them (it may be full)";
export const VAULT_NOT_STORED = `The Vault items could not be stored: ${STORAGE_REFUSED}. Nothing was added.`;
export const BACKUP_NOT_STORED = `The backup's characters could not be stored: ${STORAGE_REFUSED}. Nothing was added.`;

/** What the player is told when a full backup added its characters but not its Vault items. */
export const backupVaultNotStored = (characters, treasure) =>
  `${characters} character(s) added; the backup's ${treasure} Vault item(s) could not be stored: ${STORAGE_REFUSED}.`;

// Members that name a character by id; a backup's own characters get new ids on import.
const CHARACTER_REFERENCE_KEYS = new Set([
  "elixirCreatorId",
  "bloodstoneCreatorId",
  "soulstoneCreatorId",
  "characterId",
  "ownerCharacterId",
  "creatorId",
]);

const deepCopy = (value) => JSON.parse(JSON.stringify(value));
const importId = (prefix) => `${prefix}_${Date.now()}_${randomBase36(10)}`;

export function vaultJson() {
  return JSON.stringify({ version: 1, treasureVault: loadTreasureVault(), exportedAt: new Date().toISOString() }, null, 2);
}

export function fullBackupJson() {
  const characters = loadCharacters();
  return JSON.stringify(
    {
      version: 2,
      characters,
      treasureVault: loadTreasureVault(),
      activeCharacterId: getActiveCharacterId() ?? null,
      savedAt: new Date().toISOString(),
    },
    null,
    2,
  );
}

function parseJson(text, message) {
  try {
    return JSON.parse(text);
  } catch {
    throw new Error(message);
  }
}

// Entries that are not records are left out of an import; the player is told how many.
function keptEntries(list, counter) {
  const kept = list.filter(isKeptRecord);
  counter.setAside += list.length - kept.length;
  return kept;
}

const tellSetAside = (counter) => {
  if (counter.setAside > 0) addLoadNotice(importSetAsideNotice(counter.setAside));
};

// The incoming vault entries of a vault file: a bare array, or an object holding the array under
// `treasureVault` (else `vault`); entries that are not records are counted in `counter`.
export function vaultFromJson(text, counter = { setAside: 0 }) {
  const data = parseJson(text, INVALID_VAULT);
  let entries = null;
  if (Array.isArray(data)) entries = data;
  else if (isRecord(data)) {
    if (Array.isArray(data.treasureVault)) entries = data.treasureVault;
    else if (Array.isArray(data.vault)) entries = data.vault;
  }
  if (!entries) throw new Error(INVALID_VAULT);
  const kept = keptEntries(entries, counter);
  if (entries.length > 0 && kept.length === 0) throw new Error(INVALID_VAULT);
  return kept;
}

export function addVaultFromJson(text) {
  const counter = { setAside: 0 };
  const added = vaultFromJson(text, counter).map((entry) => ({ ...deepCopy(entry), id: importId("vault_import") }));
  const result = commit({ vault: [...storeVault(), ...added], change: vaultImportLabel(added.length), now: true });
  if (!result.ok || result.vaultRefused) throw new Error(VAULT_NOT_STORED);
  tellSetAside(counter);
  return added.length;
}

const isImportableCharacter = (entry) =>
  isRecord(entry) && typeof entry.name === "string" && entry.name.trim() !== "" && isRecord(entry.attributes);

// Replaces, anywhere inside value, a character reference that names an old id by its new id.
function repointCharacterReferences(value, newIds) {
  if (Array.isArray(value)) {
    value.forEach((element) => repointCharacterReferences(element, newIds));
    return;
  }
  if (!isRecord(value)) return;
  for (const [key, member] of Object.entries(value)) {
    if (CHARACTER_REFERENCE_KEYS.has(key) && typeof member === "string" && newIds.has(member)) {
      value[key] = newIds.get(member);
    } else {
      repointCharacterReferences(member, newIds);
    }
  }
}

/** The characters and treasures of a full-backup text, checked; throws with the sentence for the player. */
export function backupFromJson(text) {
  const data = parseJson(text, INVALID_BACKUP);
  if (!isRecord(data) || !Array.isArray(data.characters) || !Array.isArray(data.treasureVault)) {
    throw new Error(INVALID_BACKUP);
  }
  const counter = { setAside: 0 };
  const incomingCharacters = keptEntries(data.characters, counter);
  const incomingVault = keptEntries(data.treasureVault, counter);
  if (!incomingCharacters.every(isImportableCharacter)) throw new Error(INVALID_BACKUP_ENTRIES);
  const problem = incomingCharacters.map(recordProblem).find(Boolean);
  if (problem) throw new Error(problem);
  return { characters: deepCopy(incomingCharacters), treasureVault: deepCopy(incomingVault), counter };
}

/** True when a backup holds a character the roster holds too (same id): it is merged by id. */
export const sharesCharacters = (backup, roster = storeRoster()) => {
  const held = new Set(roster.map((character) => character?.id).filter((id) => id !== undefined && id !== null));
  return backup.characters.some((character) => held.has(character?.id));
};

// Merges a full backup: its characters are appended to the roster and its treasures to the vault,
// all under new ids, as one undo step. Returns the numbers added (and `treasureNotStored` when
// local storage took the characters but refused the treasures); throws when nothing could be added.
export function addAllFromJson(text, backup = backupFromJson(text)) {
  const now = Date.now();
  const newIds = new Map();
  const characters = backup.characters.map((character) => {
    const id = importId("char_import");
    // An id held twice in the backup: its references stay with the first holder.
    const old = character.id === undefined || character.id === null ? null : String(character.id);
    if (old !== null && !newIds.has(old)) newIds.set(old, id);
    return { ...character, id, updatedAt: now };
  });
  const treasures = backup.treasureVault.map((entry) => ({ ...entry, id: importId("vault_import") }));
  repointCharacterReferences(characters, newIds);
  repointCharacterReferences(treasures, newIds);

  const roster = [...storeRoster(), ...characters];
  const result = commit({
    roster, vault: [...storeVault(), ...treasures], activeId: roster[0]?.id ?? storeActiveId(), change: importLabel(characters.length), now: true,
  });
  if (!result.ok) throw new Error(BACKUP_NOT_STORED);
  if (result.vaultRefused) return { characters: characters.length, treasure: 0, treasureNotStored: treasures.length };
  tellSetAside(backup.counter);
  return { characters: characters.length, treasure: treasures.length };
}

// Writes an export file into the saves folder through the host; returns its reply
// ({ ok, fileName, path }) or throws with the host's message.
export async function saveExportInSaves(kind, content, character) {
  const response = await globalThis.fetch("/__export", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({
      kind,
      characterName: kind === "character" ? chooseCharacterExportName(character) : character?.name || "",
      totalLevel: character?.totalLevel || 0,
      content,
    }),
  });
  let reply;
  try {
    reply = await response.json();
  } catch {
    throw new Error("Could not read the file-save response.");
  }
  if (!response.ok || reply?.ok !== true) throw new Error(reply?.error || "Could not save the export.");
  return reply;
}
