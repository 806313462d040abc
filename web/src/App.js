// Application root: owns the roster and the one update pipeline every screen's change passes
// through, picks the view, opens the modal screens and keeps the recent dice rolls.
import { useEffect, useState } from "react";
import { CHANGED_IN_OTHER_WINDOW, DELETED_IN_OTHER_WINDOW } from "./persistence/saveStatus.js";
import {
  activeCharacterOf, applyCharacterUpdate, applyDerivedStats, deleteFromRoster, initialActiveId,
  pushRecentRoll, transferTreasure,
} from "./rules/character/pipeline.js";
import { announceVaultChanged } from "./persistence/backups.js";
import {
  REPAIR_CHANGE, createLabel, deleteLabel, describeUpdate, diffRosters, redo, treasureLabel, undo, withVault,
} from "./rules/character/history.js";
import { currentTitles, loadHistory, onHistoryChange, recordChangeAfterFrame, recordRepair, saveHistory } from "./persistence/history.js";
import { useUndoKeys } from "./components/app/HistoryButtons.js";
import { appScreens, buildingScreens, emptyRosterView } from "./components/app/AppScreens.js";
import { rolledBy } from "./rules/core/rollEntry.js";
import { createRandomCharacter } from "./rules/character/randomCharacter.js";
import { playDiceSound } from "./sound/diceSound.js";
import { syncAutomaticFollowers } from "./rules/followers/automaticFollowers.js";
import {
  adoptOtherWindowChange, getActiveCharacterId, loadCharacters, loadTreasureVault, saveCharactersAfterFrame, saveTreasureVault,
  setActiveCharacterId,
} from "./persistence/storage.js";

const loadDerivedRoster = () => loadCharacters().map(applyDerivedStats);

export default function App() {
  const [characters, setCharacters] = useState(loadDerivedRoster);
  const [activeCharacterId, setActiveId] = useState(() => initialActiveId(characters, getActiveCharacterId()));
  const [activeView, setActiveView] = useState("sheet");
  const [isConditionsOpen, setIsConditionsOpen] = useState(false);
  const [isDiceRollerOpen, setIsDiceRollerOpen] = useState(false);
  const [isEquipmentOpen, setIsEquipmentOpen] = useState(false);
  const [equipmentOpenKey, setEquipmentOpenKey] = useState(0);
  const [recentRolls, setRecentRolls] = useState([]);
  const [externalRollTrigger, setExternalRollTrigger] = useState(null);
  const [isRestoreOpen, setIsRestoreOpen] = useState(false);
  const [isPrintOpen, setIsPrintOpen] = useState(false);
  // The creator and level up start afresh at every opening: the key is their instance.
  const [creator, setCreator] = useState({ open: false, key: 0 });
  const [levelUp, setLevelUp] = useState({ open: false, key: 0 });

  // A roster taken from another window is already stored; it is not written back.
  const [sync] = useState(() => ({ adopted: null }));
  useEffect(() => {
    if (characters !== sync.adopted) saveCharactersAfterFrame(characters);
  }, [characters]);
  useEffect(() => {
    if (activeCharacterId) setActiveCharacterId(activeCharacterId);
  }, [activeCharacterId]);

  // The roster as last committed: a handler that runs again before the next render (a roll that
  // also awards Focus) builds on the change before it.
  const [live] = useState(() => ({ roster: characters }));
  live.roster = characters;
  live.activeId = activeCharacterId;
  const [notice, setNotice] = useState(null);
  const commitRoster = (roster) => {
    live.roster = roster;
    setCharacters(roster);
  };
  const selectActive = (id) => {
    live.activeId = id;
    setActiveId(id);
  };
  // A change of the player's: committed like any other, and recorded for undo, with what it did
  // to the vault when `vault` ({ before, after }) is given.
  const commitChange = (roster, label, activeAfter = live.activeId, vault = null) => {
    let change = diffRosters(live.roster, roster, live.activeId, activeAfter, label);
    if (vault) change = withVault(change, vault.before, vault.after, label);
    commitRoster(roster);
    if (activeAfter !== live.activeId) selectActive(activeAfter);
    recordChangeAfterFrame(change);
  };
  const [historyTitles, setHistoryTitles] = useState(currentTitles);
  useEffect(() => onHistoryChange(setHistoryTitles), []);
  // Undo and redo put one side of a recorded change back through the same commit and save path.
  const stepHistory = (direction) => {
    const result = (direction === "undo" ? undo : redo)(loadHistory(), live.roster, live.activeId, loadTreasureVault);
    if (!result) return;
    saveHistory(result.history);
    commitRoster(result.roster);
    if (result.activeId !== live.activeId) selectActive(result.activeId);
    if (result.vault) {
      saveTreasureVault(result.vault);
      announceVaultChanged();
    }
  };
  const restore = { isOpen: isRestoreOpen, open: () => setIsRestoreOpen(true), close: () => setIsRestoreOpen(false) };
  const print = { isOpen: isPrintOpen, open: () => setIsPrintOpen(true), close: () => setIsPrintOpen(false) };
  const history = { titles: historyTitles, onUndo: () => stepHistory("undo"), onRedo: () => stepHistory("redo") };
  useUndoKeys(history);

  const activeCharacter = activeCharacterOf(characters, activeCharacterId);
  useEffect(() => followOtherWindows({ live, sync, commitRoster, setNotice }), []);

  const {
    handleUpdateCharacter,
    handleCharacterCreated,
    handleCreateRandomCharacter,
    handleDeleteCharacter,
    reloadCharacters,
    handleTransferTreasure,
  } = rosterActions({ live, commitRoster, commitChange, setActiveView });
  const handleAddRoll = (roll) => setRecentRolls((rolls) => pushRecentRoll(rolls, rolledBy(roll, activeCharacter)));
  const handleTriggerExternalRoll = (trigger) => {
    setExternalRollTrigger(trigger);
    setIsDiceRollerOpen(true);
  };
  const openDiceRoller = () => setIsDiceRollerOpen(true);
  // A fresh shop each time: a new key mounts it anew.
  const openEquipment = () => {
    setEquipmentOpenKey((key) => key + 1);
    setIsEquipmentOpen(true);
  };
  const equipment = {
    isOpen: isEquipmentOpen,
    openKey: equipmentOpenKey,
    open: openEquipment,
    close: () => setIsEquipmentOpen(false),
    openVault: () => {
      setIsEquipmentOpen(false);
      setActiveView("treasure");
    },
    addToVault: (entry) => {
      saveTreasureVault([entry, ...loadTreasureVault()]);
      announceVaultChanged();
    },
  };
  const closeDiceRoller = () => {
    setIsDiceRollerOpen(false);
    setExternalRollTrigger(null);
  };

  if (characters.length === 0) {
    return emptyRosterView(() => {
      const fresh = createRandomCharacter();
      commitChange([fresh], createLabel(fresh), fresh.id);
    });
  }


  const building = {
    openCreator: () => setCreator({ open: true, key: creator.key + 1 }),
    openLevelUp: () => setLevelUp({ open: true, key: levelUp.key + 1 }),
    screens: buildingScreens({ creator, setCreator, levelUp, setLevelUp, activeCharacter, handleCharacterCreated, handleUpdateCharacter }),
  };
  const view = {
    activeCharacter, activeView, characters, closeDiceRoller, externalRollTrigger, handleAddRoll,
    handleCreateRandomCharacter, handleDeleteCharacter, handleTriggerExternalRoll,
    handleUpdateCharacter, isConditionsOpen, isDiceRollerOpen, openDiceRoller, recentRolls,
    reloadCharacters, setActiveId, setActiveView, setExternalRollTrigger, setIsConditionsOpen,
    notice, setNotice, handleTransferTreasure,
    building,
    equipment,
    history,
    restore,
    print,
  };
  return appScreens(view);

}

// Every change of the roster: the next roster is computed first, from the roster as last committed,
// and only then committed (and the vault saved).
function rosterActions({ live, commitRoster, commitChange, setActiveView }) {
  // `label` names the change for undo (derived from what changed when not given); REPAIR_CHANGE
  // marks a screen's own repair, folded into the change before it.
  const handleUpdateCharacter = (updated, label) => {
    // Rule functions answer null (cancelled) or undefined (not applicable): nothing to store.
    if (!updated || typeof updated !== "object") return;
    const previous = live.roster.find((character) => character?.id === updated.id);
    const result = applyCharacterUpdate(live.roster, loadTreasureVault, updated);
    const vault = result.vaultChanged ? { before: loadTreasureVault(), after: result.vault } : null;
    if (result.roster !== live.roster) {
      const after = result.roster.find((character) => character?.id === updated.id);
      if (label === REPAIR_CHANGE) {
        commitRoster(result.roster);
        recordRepair(previous, after);
      } else {
        commitChange(result.roster, typeof label === "string" && label ? label : describeUpdate(previous, after), undefined, vault);
      }
    }
    if (result.vaultChanged) {
      saveTreasureVault(result.vault);
      announceVaultChanged();
    }
  };

  const showNewCharacter = (character) => {
    commitChange([character, ...live.roster], createLabel(character), character.id);
    setActiveView("sheet");
  };
  const handleCharacterCreated = (character) => showNewCharacter(syncAutomaticFollowers(character));
  const handleCreateRandomCharacter = () => {
    playDiceSound();
    showNewCharacter(createRandomCharacter());
  };
  const handleDeleteCharacter = (id) => {
    const deleted = live.roster.find((character) => character?.id === id);
    if (!deleted) return;
    const result = deleteFromRoster(live.roster, live.activeId, id, createRandomCharacter);
    commitChange(result.roster, deleteLabel(deleted), result.activeId);
  };
  // After an import has stored its characters: `label` names it for undo; `vaultBefore` is the
  // vault before it, when it added treasures too.
  const reloadCharacters = (label, vaultBefore) => {
    const roster = loadDerivedRoster();
    const vault = Array.isArray(vaultBefore) ? { before: vaultBefore, after: loadTreasureVault() } : null;
    commitChange(roster, typeof label === "string" && label ? label : "import", roster[0]?.id ?? "", vault);
  };
  // The section takes the entry out of the vault next; undo puts both back.
  const handleTransferTreasure = (entry, characterId) => {
    const target = live.roster.find((character) => character?.id === characterId);
    if (!target) return;
    const before = loadTreasureVault();
    const after = before.filter((stored) => stored?.id !== entry?.id);
    commitChange(transferTreasure(live.roster, entry, characterId), treasureLabel(target), undefined, { before, after });
  };
  return {
    handleUpdateCharacter, handleCharacterCreated, handleCreateRandomCharacter,
    handleDeleteCharacter, reloadCharacters, handleTransferTreasure,
  };
}

// Another window of the companion in this browser changed the stored roster or vault: take it
// before the next change here, and say so when it touched the character on screen.
function followOtherWindows({ live, sync, commitRoster, setNotice }) {
  const onStorage = (event) => {
    const change = adoptOtherWindowChange(event.key);
    if (!change) return;
    if (change.treasureVault) {
      announceVaultChanged();
      return;
    }
    const shown = live.roster.find((character) => character.id === live.activeId);
    const theirs = change.stored.find((character) => character?.id === live.activeId);
    const roster = change.characters.map(applyDerivedStats);
    sync.adopted = roster;
    commitRoster(roster);
    if (!shown) return;
    if (!theirs) setNotice(DELETED_IN_OTHER_WINDOW);
    else if (JSON.stringify(theirs) !== JSON.stringify(shown)) setNotice(CHANGED_IN_OTHER_WINDOW);
  };
  const target = globalThis.window;
  if (!target || typeof target.addEventListener !== "function") return undefined;
  target.addEventListener("storage", onStorage);
  return () => target.removeEventListener("storage", onStorage);
}
