// Application root: owns the roster and the one update pipeline every screen's change passes
// through, picks the view, opens the modal screens and keeps the recent dice rolls.
import { createElement as h, useEffect, useState } from "react";
import { Dices } from "lucide-react";
import { CharacterSheetView } from "./components/sheet/CharacterSheetView.js";
import { BestiarySection } from "./components/bestiary/BestiarySection.js";
import { TreasureGeneratorSection } from "./components/treasure/TreasureGeneratorSection.js";
import { ConditionsModal } from "./components/conditions/ConditionsModal.js";
import { DiceRollerModal } from "./components/dice/DiceRollerModal.js";
import { EquipmentShopModal } from "./components/equipment/EquipmentShopModal.js";
import { Navbar } from "./components/app/Navbar.js";
import { SaveStatusBanner } from "./components/app/SaveStatusBanner.js";
import { RestoreBackupDialog } from "./components/app/RestoreBackupDialog.js";
import { PdfPreview } from "./components/pdf/PdfPreview.js";
import { CHANGED_IN_OTHER_WINDOW, DELETED_IN_OTHER_WINDOW } from "./persistence/saveStatus.js";
import { CharacterCreatorModal } from "./components/creator/CharacterCreatorModal.js";
import { LevelUpModal } from "./components/levelUp/LevelUpModal.js";
import {
  activeCharacterOf, applyCharacterUpdate, applyDerivedStats, deleteFromRoster, initialActiveId,
  pushRecentRoll, transferTreasure,
} from "./rules/character/pipeline.js";
import { announceVaultChanged } from "./persistence/backups.js";
import {
  REPAIR_CHANGE, createLabel, deleteLabel, describeUpdate, diffRosters, levelUpLabel, redo, treasureLabel, undo, withVault,
} from "./rules/character/history.js";
import { currentTitles, loadHistory, onHistoryChange, recordChangeAfterFrame, recordRepair, saveHistory } from "./persistence/history.js";
import { useUndoKeys } from "./components/app/HistoryButtons.js";
import { rolledBy } from "./rules/core/rollEntry.js";
import { createRandomCharacter } from "./rules/character/randomCharacter.js";
import { playDiceSound } from "./sound/diceSound.js";
import { syncAutomaticFollowers } from "./rules/followers/automaticFollowers.js";
import {
  adoptOtherWindowChange, getActiveCharacterId, loadCharacters, loadTreasureVault, saveCharactersAfterFrame, saveTreasureVault,
  setActiveCharacterId,
} from "./persistence/storage.js";

// The views whose screens exist; the header shows a button for each.
const VIEWS = Object.freeze(["sheet", "bestiary", "treasure"]);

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

// With an empty roster the root offers only a fresh random character.
function emptyRosterView(onCreate) {
  return h(
    "div",
    { className: "vaelmoor-app-root flex min-h-screen flex-col items-center justify-center gap-6 bg-stone-950 px-6 text-stone-100" },
    h("p", { className: "text-lg text-stone-400" }, "No characters found."),
    h(
      "button",
      {
        type: "button",
        className: "inline-flex items-center gap-2 rounded-xl border border-amber-500 bg-amber-600 px-6 py-3 text-base font-semibold text-stone-950 shadow-lg shadow-amber-900/30 hover:bg-amber-500",
        onClick: onCreate,
      },
      h(Dices, { className: "text-xl" }),
      "Create Random Character (Lv 1)",
    ),
  );
}

// The header, the shown view, the dice roller button and the modal screens.
function appScreens({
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
}) {
  return h(
  "div",
  { className: "vaelmoor-app-root flex min-h-screen flex-col bg-stone-950 text-stone-100" },
  h(Navbar, {
    characters,
    activeCharacterId: activeCharacter?.id,
    activeView,
    views: VIEWS,
    onSelectCharacter: setActiveId,
    onChangeView: setActiveView,
    onOpenCreator: building.openCreator,
    onCreateRandomCharacter: handleCreateRandomCharacter,
    onDeleteCharacter: handleDeleteCharacter,
    onOpenConditions: () => setIsConditionsOpen(true),
    onOpenEquipment: equipment.open,
    onOpenDiceRoller: openDiceRoller,
    onCharactersReload: reloadCharacters,
    onOpenRestore: restore.open,
    onOpenPrint: print.open,
    history,
  }),
  h(SaveStatusBanner, { notice, onDismissNotice: () => setNotice(null) }),
  h(
    "main",
    { className: activeView === "treasure" ? "hidden" : "mx-auto w-full max-w-7xl flex-1 px-4 pb-8 pt-5 sm:pb-28 sm:pr-24" },
    activeView === "sheet"
      ? h(CharacterSheetView, {
          key: activeCharacter.id,
          character: activeCharacter,
          onUpdateCharacter: handleUpdateCharacter,
          onOpenConditions: () => setIsConditionsOpen(true),
          onOpenLevelUp: building.openLevelUp,
          onOpenEquipment: equipment.open,
          onOpenDiceRoller: openDiceRoller,
          onTriggerExternalRoll: handleTriggerExternalRoll,
          onAddRoll: handleAddRoll,
          onOpenPrint: print.open,
          partyCharacters: characters,
        })
      : null,
    activeView === "bestiary"
      ? h(BestiarySection, {
          character: activeCharacter,
          onUpdateCharacter: handleUpdateCharacter,
          onTriggerExternalRoll: handleTriggerExternalRoll,
          onAddRoll: handleAddRoll,
        })
      : null,
  ),
  h(TreasureView, { shown: activeView === "treasure", characters, activeCharacterId: activeCharacter?.id, onTransferTreasure: handleTransferTreasure }),
  h(
    "button",
    {
      type: "button",
      title: "Open Dice Roller",
      // On a phone the header's own Dice Roller button serves instead, so nothing is covered.
      className: "fixed bottom-6 right-6 z-30 hidden h-16 w-16 items-center justify-center rounded-full border-2 border-amber-300 bg-amber-600 text-3xl text-stone-950 shadow-xl shadow-black/50 transition-transform hover:scale-105 hover:bg-amber-500 sm:flex",
      onClick: openDiceRoller,
    },
    h(Dices),
    h("span", { className: "sr-only" }, "Dice Roller"),
  ),
  h(ConditionsModal, {
    character: activeCharacter,
    isOpen: isConditionsOpen,
    onClose: () => setIsConditionsOpen(false),
    onUpdateCharacter: handleUpdateCharacter,
    onAddRoll: handleAddRoll,
  }),
  h(EquipmentShopModal, {
    key: `equipment-${equipment.openKey}`,
    character: activeCharacter,
    isOpen: equipment.isOpen,
    onClose: equipment.close,
    onUpdateCharacter: handleUpdateCharacter,
    onAddRoll: handleAddRoll,
    onAddToVault: equipment.addToVault,
    onOpenVault: equipment.openVault,
    partyCharacters: characters,
  }),
  h(DiceRollerModal, {
    character: activeCharacter,
    isOpen: isDiceRollerOpen,
    onClose: closeDiceRoller,
    onUpdateCharacter: handleUpdateCharacter,
    recentRolls,
    onAddRoll: handleAddRoll,
    externalRollTrigger,
    onClearExternalTrigger: () => setExternalRollTrigger(null),
  }),
  ...building.screens,
  h(RestoreBackupDialog, { isOpen: restore.isOpen, onClose: restore.close, onRestored: reloadCharacters }),
  // The sheet's print preview: its overlay is the one child of the root that prints.
  h(PdfPreview, { isOpen: print.isOpen, character: activeCharacter, onClose: print.close }),
);
}

// Always at its place among the root's children, so the screens after it keep their state.
const TreasureView = ({ shown, ...props }) => (shown ? h(TreasureGeneratorSection, props) : null);

// The creator and level up, told whether they are open and keyed by their opening.
function buildingScreens({ creator, setCreator, levelUp, setLevelUp, activeCharacter, handleCharacterCreated, handleUpdateCharacter }) {
  return [
    h(CharacterCreatorModal, {
      key: `creator-${creator.key}`,
      isOpen: creator.open,
      onClose: () => setCreator({ ...creator, open: false }),
      onCharacterCreated: handleCharacterCreated,
    }),
    h(LevelUpModal, {
      key: `level-up-${levelUp.key}`,
      character: activeCharacter,
      isOpen: levelUp.open,
      onClose: () => setLevelUp({ ...levelUp, open: false }),
      onSaveCharacter: (record) => handleUpdateCharacter(record, levelUpLabel(record)),
    }),
  ];
}
