// The root's markup: the header, the shown view, the dice roller button and the modal screens,
// and the one offer an empty roster gets.
import { createElement as h } from "react";
import { Dices } from "lucide-react";
import { CharacterSheetView } from "../sheet/CharacterSheetView.js";
import { ConditionsModal } from "../conditions/ConditionsModal.js";
import { DiceRollerModal } from "../dice/DiceRollerModal.js";
import { Navbar } from "./Navbar.js";
import { SaveStatusBanner } from "./SaveStatusBanner.js";
import { levelUpLabel } from "../../rules/character/history.js";
import { lazyScreen } from "../shared/lazyScreen.js";

// Not on the first screen: each arrives on first use (or ahead, once the page is idle).
const VIEW = { wanted: () => true, overlay: false };
const BestiarySection = lazyScreen(() => import("../bestiary/BestiarySection.js"), "BestiarySection", VIEW);
const TreasureGeneratorSection = lazyScreen(() => import("../treasure/TreasureGeneratorSection.js"), "TreasureGeneratorSection", VIEW);
const EquipmentShopModal = lazyScreen(() => import("../equipment/EquipmentShopModal.js"), "EquipmentShopModal");
const RestoreBackupDialog = lazyScreen(() => import("./RestoreBackupDialog.js"), "RestoreBackupDialog");
const PdfPreview = lazyScreen(() => import("../pdf/PdfPreview.js"), "PdfPreview", { ahead: (module) => module.prepareAhead() });
const CharacterCreatorModal = lazyScreen(() => import("../creator/CharacterCreatorModal.js"), "CharacterCreatorModal");
const LevelUpModal = lazyScreen(() => import("../levelUp/LevelUpModal.js"), "LevelUpModal");

// The views whose screens exist; the header shows a button for each.
export const VIEWS = Object.freeze(["sheet", "bestiary", "treasure"]);

// With an empty roster the root offers only a fresh random character.
export function emptyRosterView(onCreate) {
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
export function appScreens({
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
  h(RestoreBackupDialog, { isOpen: restore.isOpen, onClose: restore.close }),
  // The sheet's print preview: its overlay is the one child of the root that prints.
  h(PdfPreview, { isOpen: print.isOpen, character: activeCharacter, onClose: print.close }),
);
}

// Always at its place among the root's children, so the screens after it keep their state.
const TreasureView = ({ shown, ...props }) => (shown ? h(TreasureGeneratorSection, props) : null);

// The creator and level up, told whether they are open and keyed by their opening.
export function buildingScreens({ creator, setCreator, levelUp, setLevelUp, activeCharacter, handleCharacterCreated, handleUpdateCharacter }) {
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
