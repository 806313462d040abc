// Application root: owns the roster and the one update pipeline every screen's change passes
// through, picks the view, opens the modal screens and keeps the recent dice rolls.
import { useEffect, useState } from "react";
import { CHANGED_IN_OTHER_WINDOW, DELETED_IN_OTHER_WINDOW } from "./persistence/saveStatus.js";
import {
  activeCharacterOf, applyCharacterUpdate, applyDerivedStats, deleteFromRoster, initialActiveId,
  pushRecentRoll, transferTreasure,
} from "./rules/character/pipeline.js";
import { REPAIR_CHANGE, createLabel, deleteLabel, describeUpdate, treasureLabel } from "./rules/character/history.js";
import { currentTitles, onHistoryChange } from "./persistence/history.js";
import { REPAIR, commit, openStore, selectCharacter, stepHistory, storeActiveId, storeRoster, storeVault, subscribe } from "./persistence/store.js";
import { useUndoKeys } from "./components/app/HistoryButtons.js";
import { appScreens, buildingScreens, emptyRosterView } from "./components/app/AppScreens.js";
import { rolledBy } from "./rules/core/rollEntry.js";
import { createRandomCharacter } from "./rules/character/randomCharacter.js";
import { playDiceSound } from "./sound/diceSound.js";
import { syncAutomaticFollowers } from "./rules/followers/automaticFollowers.js";
import { adoptOtherWindowChange, getActiveCharacterId, loadCharacters, setActiveCharacterId } from "./persistence/storage.js";
import { startWatchingSaveFile } from "./persistence/saveFileWatch.js";

const loadDerivedRoster = () => loadCharacters().map(applyDerivedStats);

// The roster the page starts from goes into the store, which holds it from then on.
// Its first write keeps the derived values, as every later one does.
function openRoster() {
  const roster = loadDerivedRoster();
  openStore({ roster, activeId: initialActiveId(roster, getActiveCharacterId()) });
  commit({ roster });
  return roster;
}

export default function App() {
  const [characters, setCharacters] = useState(openRoster);
  const [activeCharacterId, setActiveId] = useState(storeActiveId);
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

  // The screens show what the store holds; every change reaches it through commit().
  useEffect(() => subscribe(({ roster, activeId }) => {
    setCharacters(roster);
    setActiveId(activeId);
  }), []);
  useEffect(() => {
    if (activeCharacterId) setActiveCharacterId(activeCharacterId);
  }, [activeCharacterId]);

  const [notice, setNotice] = useState(null);
  const selectActive = (id) => {
    selectCharacter(id);
    setActiveId(id);
  };
  // A change of the player's, named for undo; the vault's part when `vault` is given.
  const commitChange = (roster, label, activeAfter = storeActiveId(), vault) =>
    commit({ roster, activeId: activeAfter, change: label, ...(vault ? { vault } : {}) });
  const [historyTitles, setHistoryTitles] = useState(currentTitles);
  useEffect(() => onHistoryChange(setHistoryTitles), []);
  const restore = { isOpen: isRestoreOpen, open: () => setIsRestoreOpen(true), close: () => setIsRestoreOpen(false) };
  const print = { isOpen: isPrintOpen, open: () => setIsPrintOpen(true), close: () => setIsPrintOpen(false) };
  const history = { titles: historyTitles, onUndo: () => stepHistory("undo"), onRedo: () => stepHistory("redo") };
  useUndoKeys(history);

  const activeCharacter = activeCharacterOf(characters, activeCharacterId);
  useEffect(() => followOtherWindows({ setNotice }), []);
  // The save file may change on disk while the page runs (another computer, a synced folder).
  useEffect(() => startWatchingSaveFile(), []);

  const {
    handleUpdateCharacter,
    handleCharacterCreated,
    handleCreateRandomCharacter,
    handleDeleteCharacter,
    reloadCharacters,
    handleTransferTreasure,
  } = rosterActions({ commitChange, setActiveView });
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
    // Part of the shop's step that took the item out of the inventory.
    addToVault: (entry) => commit({ vault: [entry, ...storeVault()], change: "move to the Vault" }),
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
    reloadCharacters, setActiveId: selectActive, setActiveView, setExternalRollTrigger, setIsConditionsOpen,
    notice, setNotice, handleTransferTreasure,
    building,
    equipment,
    history,
    restore,
    print,
  };
  return appScreens(view);

}

// Every change of the roster: the next roster is computed from the roster as last committed
// (a handler that runs again before the next render builds on the change before it).
function rosterActions({ commitChange, setActiveView }) {
  // `label` names the change for undo (derived from what changed when not given); REPAIR_CHANGE
  // marks a screen's own repair, folded into the change before it. `vault`: the shared vault the
  // same action left, when it changed it (one step with the record).
  const handleUpdateCharacter = (updated, label, { vault } = {}) => {
    // Rule functions answer null (cancelled) or undefined (not applicable): nothing to store.
    if (!updated || typeof updated !== "object") return;
    const roster = storeRoster();
    const previous = roster.find((character) => character?.id === updated.id);
    const result = applyCharacterUpdate(roster, vault ? () => vault : storeVault, updated);
    const nextVault = result.vaultChanged ? result.vault : vault;
    if (result.roster === roster && !nextVault) return;
    const after = result.roster.find((character) => character?.id === updated.id);
    const change = label === REPAIR_CHANGE ? REPAIR : typeof label === "string" && label ? label : describeUpdate(previous, after);
    commit({ roster: result.roster, change, ...(nextVault ? { vault: nextVault } : {}) });
  };

  const showNewCharacter = (character) => {
    commitChange([character, ...storeRoster()], createLabel(character), character.id);
    setActiveView("sheet");
  };
  const handleCharacterCreated = (character) => showNewCharacter(syncAutomaticFollowers(character));
  const handleCreateRandomCharacter = () => {
    playDiceSound();
    showNewCharacter(createRandomCharacter());
  };
  const handleDeleteCharacter = (id) => {
    const roster = storeRoster();
    const deleted = roster.find((character) => character?.id === id);
    if (!deleted) return;
    const result = deleteFromRoster(roster, storeActiveId(), id, createRandomCharacter);
    commitChange(result.roster, deleteLabel(deleted), result.activeId);
  };
  // After an import or a restore committed its characters: they get their derived values (part
  // of the same undo step) and the first character becomes active.
  const reloadCharacters = () => {
    const roster = storeRoster().map(applyDerivedStats);
    commit({ roster, activeId: roster[0]?.id ?? "", change: REPAIR });
  };
  // One step: the treasure leaves the vault and lands in the inventory; undo puts both back.
  const handleTransferTreasure = (entry, characterId) => {
    const roster = storeRoster();
    const target = roster.find((character) => character?.id === characterId);
    if (!target) return;
    const vault = storeVault().filter((stored) => stored?.id !== entry?.id);
    commitChange(transferTreasure(roster, entry, characterId), treasureLabel(target), undefined, vault);
  };
  return {
    handleUpdateCharacter, handleCharacterCreated, handleCreateRandomCharacter,
    handleDeleteCharacter, reloadCharacters, handleTransferTreasure,
  };
}

// Another window of the companion in this browser changed the stored roster or vault: the store
// takes it (already stored there, so not written back), and the player is told when it touched
// the character on screen.
function followOtherWindows({ setNotice }) {
  const onStorage = (event) => {
    const change = adoptOtherWindowChange(event.key);
    if (!change) return;
    if (change.treasureVault) {
      commit({ vault: change.treasureVault, write: false });
      return;
    }
    const activeId = storeActiveId();
    const shown = storeRoster().find((character) => character?.id === activeId);
    const theirs = change.stored.find((character) => character?.id === activeId);
    const roster = change.characters.map(applyDerivedStats);
    commit({ roster, activeId: roster.some((c) => c?.id === activeId) ? activeId : roster[0]?.id ?? "", write: false });
    if (!shown) return;
    if (!theirs) setNotice(DELETED_IN_OTHER_WINDOW);
    else if (JSON.stringify(theirs) !== JSON.stringify(shown)) setNotice(CHANGED_IN_OTHER_WINDOW);
  };
  const target = globalThis.window;
  if (!target || typeof target.addEventListener !== "function") return undefined;
  target.addEventListener("storage", onStorage);
  return () => target.removeEventListener("storage", onStorage);
}
