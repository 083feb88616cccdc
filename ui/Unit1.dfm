object Form1: TForm1
  Left = 259
  Top = 109
  Width = 421
  Height = 251
  Caption = 'ЛР№ 2. Пример 2.1. Ветвления.'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Icon.Data = {@branching.xpm}
  Icon.Large = {@branching-64.xpm}
  Position = poDesktopCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Label3: TLabel
    Left = 16
    Top = 16
    Width = 27
    Height = 20
    Caption = 'f = '
    FocusControl = Edit3
    AccessibleName = 'f (φ)'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Label4: TLabel
    Left = 40
    Top = 96
    Width = 109
    Height = 20
    Caption = 'Ответ: rez = '
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Label5: TLabel
    Left = 10
    Top = 48
    Width = 34
    Height = 20
    Caption = 'Q = '
    FocusControl = Edit1
    AccessibleName = 'Q (θ)'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Label6: TLabel
    Left = 160
    Top = 96
    Width = 16
    Height = 20
    Caption = '...'
    AccessibleDescription = 'Ответ: rez'
    Selectable = True
    AnnounceChanges = True
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Label7: TLabel
    Left = 40
    Top = 128
    Width = 121
    Height = 20
    Caption = 'Номер ветви: '
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Label8: TLabel
    Left = 169
    Top = 128
    Width = 16
    Height = 20
    Caption = '...'
    AccessibleDescription = 'Номер ветви'
    Selectable = True
    AnnounceChanges = True
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Image1: TImage
    Left = 144
    Top = 8
    Width = 257
    Height = 81
    AccessibleName = 'Формула: rez = ln(|2φ − 3e²θ|) при |φ| < 5|θ|; rez = ln(|2φ² − 3θ|) при 5|θ| < |φ| ≤ 7.5|θ|'
    Picture.Data = {@TJPEGImage:formula.jpg}
    Stretch = True
  end
  object Edit3: TEdit
    Left = 43
    Top = 12
    Width = 86
    Height = 28
    Text = '1,3'
    AccessibleName = 'f (φ)'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 0
  end
  object Button1: TButton
    Left = 108
    Top = 168
    Width = 75
    Height = 25
    Caption = 'Вычислить'
    TabOrder = 1
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 220
    Top = 168
    Width = 75
    Height = 25
    Caption = 'Выход'
    TabOrder = 2
    OnClick = Button2Click
  end
  object Edit1: TEdit
    Left = 43
    Top = 44
    Width = 86
    Height = 28
    Text = '1'
    AccessibleName = 'Q (θ)'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 3
  end
end
