// The dated backups the program keeps of its save file: listing them and taking one back in,
// matched by id, so nothing is ever doubled: what the roster and the vault lack is added (or
// brought back), what they hold otherwise is replaced only when the player says so.
import { backupFromJson } from "./backups.js";
import { normalizeCharacterEquipment } from "./storage.js";
import { commit, storeActiveId, storeRoster, storeVault } from "./store.js";
import { loadHistory } from "./history.js";
import { HOST_UNREACHABLE_REASON } from "./saveStatus.js";
import { restoreLabel } from "../rules/character/history.js";
import { applyDerivedStats } from "../rules/character/pipeline.js";
import { applyBackupMerge, deletedCharacterIds, mergeMessage, mergeNeedsChoice, planBackupMerge } from "../rules/character/mergeBackup.js";
import { salvageSave } from "./salvage.js";
import { isRecord } from "../rules/core/records.js";
import { uniqueCharacters, uniqueVaultEntries } from "./recordIds.js";

export const RESTORE_TITLE = "Restore from Backup";
export const RESTORE_BUTTON_TITLE = "Take back the characters and Vault items of one of the program's dated backups (nothing is doubled)";
export const RESTORE_INTRO = "Choose a backup to take back its characters and Vault items. What you hold already is never doubled.";
export const RESTORE_CHOICES = Object.freeze({ replace: "Replace those", keep: "Keep mine, add the rest", cancel: "Cancel" });
export const NOTHING_TO_RESTORE = "This backup holds nothing that you do not hold already.";
export const NO_BACKUPS = "No backups yet: the companion keeps one before it replaces the save file, at most every 10 minutes.";
export const LOADING_BACKUPS = "Looking for backups…";
export const UNREADABLE_BACKUP = "Unreadable: this backup cannot be imported.";
export const damagedBackupCounts = (read, lost) =>
  `damaged: ${read} character${read === 1 ? "" : "s"} can be read, ${lost} cannot`;
export const damagedRestoreNote = (lost) =>
  lost === 0 ? "" : ` ${lost} character${lost === 1 ? "" : "s"} of the damaged backup could not be read.`;
export const listFailed = (reason) => `The backups could not be listed: ${reason}.`;
export const restoreFailed = (reason) => `Import failed: ${reason}`;
export const CONFLICT_COPY = "Conflict copy from a sync service";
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
  const entry = {
    name: raw.name, savedAt: isText(raw.savedAt) ? raw.savedAt : null, size: isCount(raw.size) ? raw.size : null,
    conflictCopy: raw.conflictCopy === true,
  };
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
  // A sync service's conflict copy may hold what another computer changed: offered first.
  entries.sort((a, b) => Number(b.conflictCopy) - Number(a.conflictCopy));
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
  // A conflict copy says what it is instead of its size: the player meets it rarely.
  const parts = entry.conflictCopy ? [`${CONFLICT_COPY} — ${when}`] : [when, size];
  if (entry.damaged) parts.push(damagedBackupCounts(entry.characters, entry.lost));
  else if (!entry.unreadable) parts.push(`${entry.characters} character${entry.characters === 1 ? "" : "s"}`);
  return parts.filter(Boolean).join(" · ");
}

/** The named backup's text from the program; throws with the sentence for the player. */
export async function fetchBackup(name) {
  let response;
  try {
    response = await globalThis.fetch(`/__backup?name=${encodeURIComponent(name)}`, { method: "GET" });
  } catch {
    throw new Error(restoreFailed(`${HOST_UNREACHABLE_REASON}.`));
  }
  if (!response.ok) throw new Error(restoreFailed(`${await reasonOf(response)}.`));
  try {
    return await response.text();
  } catch {
    throw new Error(restoreFailed(READ_FAILED));
  }
}

// A backup's record as the roster holds it: repaired and with its derived values.
const asHeld = (character) => applyDerivedStats(normalizeCharacterEquipment(character));

/**
 * What taking a backup's text in would do, before anything changes: { backup, plan, needsChoice }
 * (the backup's characters and treasures, what each would add, bring back or replace, and whether
 * the player must choose). A full backup or the old bare list of characters; throws with the
 * sentence for the player.
 */
export function prepareRestore(text) {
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
  let backup;
  try {
    backup = Array.isArray(parsed) ? backupFromJson(JSON.stringify({ characters: parsed, treasureVault: [] })) : backupFromJson(text);
  } catch (error) {
    throw new Error(restoreFailed(error.message));
  }
  // A backup that holds one id twice (or none) gives the later holders fresh ids: nothing is lost.
  const held = {
    backupCharacters: uniqueCharacters(backup.characters).records.map(asHeld),
    backupVault: Array.isArray(parsed) ? [] : uniqueVaultEntries(backup.treasureVault).records,
  };
  const plan = planBackupMerge({
    roster: storeRoster(), vault: storeVault(), ...held, deletedIds: deletedCharacterIds(loadHistory()),
  });
  return { backup: held, plan, needsChoice: mergeNeedsChoice(plan), note };
}

const restoredCount = (plan, replace) =>
  plan.characters.add.length + plan.characters.bringBack.length + (replace ? plan.characters.replace.length : 0);

/**
 * Takes a prepared backup in as one undo step; `replace`: whether records held with other content
 * take the backup's. Answers the player's message; throws with the sentence when storage refused it.
 */
export function applyRestore({ backup, plan, note = "" }, replace) {
  const merged = applyBackupMerge({ roster: storeRoster(), vault: storeVault(), ...backup }, plan, replace);
  const result = commit({
    roster: merged.roster, vault: merged.vault, activeId: storeActiveId(), change: restoreLabel(restoredCount(plan, replace)), now: true,
  });
  if (!result.ok) throw new Error(restoreFailed(result.message ?? "this browser's storage refused the restored characters (it may be full). Nothing was changed."));
  return mergeMessage(plan, replace) + note;
}

/** Whether a plan changes anything at all. */
export const restoreChangesSomething = (plan, replace) =>
  restoredCount(plan, replace) > 0 || plan.vault.add.length > 0 || (replace && plan.vault.replace.length > 0);
