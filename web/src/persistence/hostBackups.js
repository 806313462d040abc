// The dated backups the program keeps of its save file: listing them and adding one back through
// the import rules (a full-backup file adds its characters and treasures, a bare list of
// characters adds those; nothing is replaced).
import { addAllFromJson, backupVaultNotStored } from "./backups.js";
import { importCharacters, loadTreasureVault } from "./storage.js";
import { HOST_UNREACHABLE_REASON } from "./saveStatus.js";
import { restoreLabel } from "../rules/character/history.js";
import { salvageSave } from "./salvage.js";
import { isRecord } from "../rules/core/records.js";

export const RESTORE_TITLE = "Restore from Backup";
export const RESTORE_BUTTON_TITLE = "Add the characters of one of the program's dated backups (adds without replacing existing characters)";
export const RESTORE_INTRO = "Choose a backup to add its characters and Vault items. Nothing you have now is replaced.";
export const NO_BACKUPS = "No backups yet: the companion keeps one before it replaces the save file, at most every 10 minutes.";
export const LOADING_BACKUPS = "Looking for backups…";
export const UNREADABLE_BACKUP = "Unreadable: this backup cannot be imported.";
export const damagedBackupCounts = (read, lost) =>
  `damaged: ${read} character${read === 1 ? "" : "s"} can be read, ${lost} cannot`;
export const damagedRestoreNote = (lost) =>
  lost === 0 ? "" : ` ${lost} character${lost === 1 ? "" : "s"} of the damaged backup could not be read.`;
export const listFailed = (reason) => `The backups could not be listed: ${reason}.`;
export const restoreFailed = (reason) => `Import failed: ${reason}`;
const UNREADABLE_LIST = "the program's answer could not be read";
const READ_FAILED = "the backup could not be read from the program.";

async function reasonOf(response) {
  try {
    const reply = await response.json();
    if (reply && typeof reply.error === "string" && reply.error) return reply.error.replace(/\.$/, "");
  } catch {
    // Not JSON: the status says what happened.
  }
  return `the program answered with status ${response.status}`;
}

const isText = (value) => typeof value === "string" && value !== "";
const isCount = (value) => Number.isInteger(value) && value >= 0;

// One entry of the list as the dialog shows it; an entry of a wrong shape counts as unreadable.
function entryOf(raw) {
  if (!raw || typeof raw !== "object" || !isText(raw.name)) return null;
  const entry = { name: raw.name, savedAt: isText(raw.savedAt) ? raw.savedAt : null, size: isCount(raw.size) ? raw.size : null };
  if (raw.unreadable === true || !isCount(raw.characters)) return { ...entry, unreadable: true };
  return { ...entry, characters: raw.characters, unreadable: false };
}

/** The program's backups, newest first; throws with the sentence for the player. */
export async function listBackups() {
  let response;
  try {
    response = await globalThis.fetch("/__backups", { method: "GET", headers: { Accept: "application/json" } });
  } catch {
    throw new Error(listFailed(HOST_UNREACHABLE_REASON));
  }
  if (!response.ok) throw new Error(listFailed(await reasonOf(response)));
  let reply;
  try {
    reply = await response.json();
  } catch {
    throw new Error(listFailed(UNREADABLE_LIST));
  }
  if (!reply || !Array.isArray(reply.backups)) throw new Error(listFailed(UNREADABLE_LIST));
  const entries = reply.backups.map(entryOf).filter(Boolean);
  return Promise.all(entries.map((entry) => (entry.unreadable ? withSalvage(entry) : entry)));
}

// What a backup the program could not read still holds, as a full backup of the records that can
// be added back, and how many characters could not be read.
function salvagedBackup(text) {
  const salvaged = salvageSave(text);
  const importable = (record) => typeof record.name === "string" && record.name.trim() !== "" && isRecord(record.attributes);
  const characters = salvaged.characters.filter(importable);
  const lost = salvaged.unreadable.characters + salvaged.characters.length - characters.length;
  return { characters, treasureVault: salvaged.treasureVault, lost };
}

async function backupText(name) {
  const response = await globalThis.fetch(`/__backup?name=${encodeURIComponent(name)}`, { method: "GET" });
  if (!response.ok) throw new Error(await reasonOf(response));
  return response.text();
}

// A damaged backup offers the characters that can be read out of it; one with none stays unreadable.
async function withSalvage(entry) {
  try {
    const { characters, lost } = salvagedBackup(await backupText(entry.name));
    if (characters.length === 0) return entry;
    return { ...entry, unreadable: false, damaged: true, characters: characters.length, lost };
  } catch {
    return entry;
  }
}

/** How a backup's moment, size and characters read in the list. */
export function describeBackup(entry, locale) {
  const when = entry.savedAt && !Number.isNaN(Date.parse(entry.savedAt))
    ? new Date(entry.savedAt).toLocaleString(locale, { dateStyle: "medium", timeStyle: "short" })
    : "unknown time";
  const size = entry.size === null ? "" : entry.size < 1024 ? `${entry.size} bytes` : `${(entry.size / 1024).toFixed(1)} KB`;
  const parts = [when, size];
  if (entry.damaged) parts.push(damagedBackupCounts(entry.characters, entry.lost));
  else if (!entry.unreadable) parts.push(`${entry.characters} character${entry.characters === 1 ? "" : "s"}`);
  return parts.filter(Boolean).join(" · ");
}

/**
 * Adds the named backup through the import rules. Answers { message, label, vaultBefore } (the
 * player's message, the undo label and, for a full backup, the vault before it); throws with the sentence for the player, having changed nothing.
 */
export async function restoreBackup(name) {
  let response;
  try {
    response = await globalThis.fetch(`/__backup?name=${encodeURIComponent(name)}`, { method: "GET" });
  } catch {
    throw new Error(restoreFailed(`${HOST_UNREACHABLE_REASON}.`));
  }
  if (!response.ok) throw new Error(restoreFailed(`${await reasonOf(response)}.`));
  let text;
  try {
    text = await response.text();
  } catch {
    throw new Error(restoreFailed(READ_FAILED));
  }
  let parsed;
  try {
    parsed = JSON.parse(text);
  } catch {
    parsed = undefined;
  }
  let note = "";
  if (!Array.isArray(parsed) && !(isRecord(parsed) && Array.isArray(parsed.characters))) {
    // Damaged: what can be read of it is added like a full backup.
    const salvaged = salvagedBackup(text);
    if (salvaged.characters.length === 0) throw new Error(restoreFailed("this backup is not a readable save file."));
    text = JSON.stringify({ version: 2, characters: salvaged.characters, treasureVault: salvaged.treasureVault });
    note = damagedRestoreNote(salvaged.lost);
  }
  if (Array.isArray(parsed)) {
    const added = importCharacters(text);
    return { message: "Character imported successfully!", label: restoreLabel(added) };
  }
  const vaultBefore = loadTreasureVault();
  let result;
  try {
    result = addAllFromJson(text);
  } catch (error) {
    throw new Error(restoreFailed(error.message));
  }
  const message = result.treasureNotStored
    ? backupVaultNotStored(result.characters, result.treasureNotStored)
    : `${result.characters} character(s) and ${result.treasure} Vault item(s) added without replacing existing data.`;
  return { message: message + note, label: restoreLabel(result.characters), vaultBefore };
}
