// The save file beside the program when the boot page found it unreadable. The host has kept it
// in saves/backups; what can be salvaged from it becomes the page's copy of the file, unless
// this browser holds a roster of its own, which wins. The player is told either way.
import { isRecord } from "../rules/core/records.js";
import { CHARACTERS_KEY, localStore } from "./pageStore.js";
import { readIndex } from "./localCopy.js";
import { folderId } from "./folderIdentity.js";
import { salvageSave } from "./salvage.js";
import { addLoadNotice, damagedFileBrowserCopyNotice, damagedFileNotice } from "./loadNotices.js";
import { holdSaveFileUntilChanged } from "./saveFile.js";

function storedRosterPresent() {
  try {
    const index = readIndex(folderId());
    if (index && index.unreadable === undefined && index.order.length > 0) return true;
    const parsed = JSON.parse(localStore().getItem(CHARACTERS_KEY) ?? "null");
    return Array.isArray(parsed) && parsed.length > 0;
  } catch {
    return false;
  }
}

/** Takes in the damaged file the boot page left (once per page); later loads read the mirror. */
export function takeInDamagedFile() {
  const page = globalThis.window;
  const damaged = page?.__VAELMOOR_DAMAGED_SAVE__;
  if (!isRecord(damaged) || damaged.takenIn) return;
  const keptAs = typeof damaged.keptAs === "string" && damaged.keptAs ? damaged.keptAs : null;
  // The text can be large: only the copy's name stays.
  page.__VAELMOOR_DAMAGED_SAVE__ = { keptAs, takenIn: true };
  if (storedRosterPresent()) {
    addLoadNotice(damagedFileBrowserCopyNotice(keptAs));
    return;
  }
  const salvaged = salvageSave(damaged.text);
  page.__VAELMOOR_APP_SAVE__ = {
    characters: salvaged.characters,
    treasureVault: salvaged.treasureVault,
    activeCharacterId: salvaged.activeCharacterId,
  };
  // A default character is not a roster the page loaded: it never goes over the file by itself.
  if (salvaged.characters.length === 0) holdSaveFileUntilChanged();
  addLoadNotice(damagedFileNotice({ characters: salvaged.characters.length, vault: salvaged.treasureVault.length, keptAs }));
}
