! Writes the cases of the layout reference table: for each case a line
!   @case<TAB>layout<TAB>kind<TAB>values
! then the records that gfortran writes for those values, then a line "@end".
! make_table.sh turns this into tests/data/layout_gfortran.tsv; see there for how to run it.
!
! kind is i4 (4-byte integer), r4 (4-byte real), r8 (8-byte real), a (text), none (no values),
! or mixed, where every value carries its kind ("a:'ab' i4:3"). Values are separated by blanks,
! texts are quoted, "n*v" stands for n copies of v, and reals are written with enough digits to
! give back the same binary value.
module table_cases
  use, intrinsic :: ieee_arithmetic
  implicit none
  character, parameter :: tab = char(9)
contains
  function r4text(x) result(t)
    real(4), intent(in) :: x
    character(len=:), allocatable :: t
    character(len=40) :: buf
    write (buf, '(ES16.8E3)') x
    t = trim(adjustl(buf))
  end function

  function r8text(x) result(t)
    real(8), intent(in) :: x
    character(len=:), allocatable :: t
    character(len=40) :: buf
    write (buf, '(ES26.17E3)') x
    t = trim(adjustl(buf))
  end function

  function i4text(n) result(t)
    integer, intent(in) :: n
    character(len=:), allocatable :: t
    character(len=20) :: buf
    write (buf, '(I0)') n
    t = trim(buf)
  end function

  subroutine begin(fmt, kind, values)
    character(*), intent(in) :: fmt, kind, values
    write (*, '(7A)') '@case', tab, fmt, tab, kind, tab, values
  end subroutine

  subroutine done()
    write (*, '(A)') '@end'
  end subroutine

  subroutine r4(fmt, x)
    character(*), intent(in) :: fmt
    real(4), intent(in) :: x
    call begin(fmt, 'r4', r4text(x))
    write (*, fmt) x
    call done()
  end subroutine

  subroutine r4s(fmt, xs)
    character(*), intent(in) :: fmt
    real(4), intent(in) :: xs(:)
    character(len=:), allocatable :: v
    integer :: k
    v = r4text(xs(1))
    do k = 2, size(xs)
      v = v//' '//r4text(xs(k))
    end do
    call begin(fmt, 'r4', v)
    write (*, fmt) xs
    call done()
  end subroutine

  subroutine r8(fmt, x)
    character(*), intent(in) :: fmt
    real(8), intent(in) :: x
    call begin(fmt, 'r8', r8text(x))
    write (*, fmt) x
    call done()
  end subroutine

  subroutine i4(fmt, n)
    character(*), intent(in) :: fmt
    integer, intent(in) :: n
    call begin(fmt, 'i4', i4text(n))
    write (*, fmt) n
    call done()
  end subroutine

  subroutine i4s(fmt, ns)
    character(*), intent(in) :: fmt
    integer, intent(in) :: ns(:)
    character(len=:), allocatable :: v
    integer :: k
    v = i4text(ns(1))
    do k = 2, size(ns)
      v = v//' '//i4text(ns(k))
    end do
    call begin(fmt, 'i4', v)
    write (*, fmt) ns
    call done()
  end subroutine

  subroutine a(fmt, text)
    character(*), intent(in) :: fmt, text
    call begin(fmt, 'a', "'"//text//"'")
    write (*, fmt) text
    call done()
  end subroutine

  ! The same value in every layout of a list.
  subroutine r4_in(fmts, x)
    character(*), intent(in) :: fmts(:)
    real(4), intent(in) :: x
    integer :: k
    do k = 1, size(fmts)
      call r4(trim(fmts(k)), x)
    end do
  end subroutine
end module

program layout_table
  use table_cases
  implicit none
  real(4) :: nan4, inf4, xs(12)
  real(8) :: nan8, inf8
  integer :: k, ns(12)
  character(len=12) :: special_fmts(9)

  nan4 = ieee_value(1.0_4, ieee_quiet_nan)
  inf4 = ieee_value(1.0_4, ieee_positive_inf)
  nan8 = ieee_value(1.0_8, ieee_quiet_nan)
  inf8 = ieee_value(1.0_8, ieee_positive_inf)

  ! ---- I editing
  call i4('(I5)', 0)
  call i4('(I5)', 7)
  call i4('(I5)', -7)
  call i4('(I5)', 12345)
  call i4('(I5)', 123456)
  call i4('(I5)', -1234)
  call i4('(I5)', -12345)
  call i4('(I1)', 0)
  call i4('(I1)', -1)
  call i4('(I2)', 99)
  call i4('(I5.3)', 7)
  call i4('(I5.3)', -7)
  call i4('(I5.3)', 12345)
  call i4('(I5.0)', 0)
  call i4('(I5.0)', 3)
  call i4('(I3.3)', -10)
  call i4('(I8)', 2147483647)
  call i4('(I12)', 2147483647)
  call i4('(I12)', -2147483647 - 1)
  call i4('(I11)', -2147483647 - 1)
  call i4('(I10)', -2147483647 - 1)

  ! ---- F editing
  xs = [0.0, 1.5, -1.5, 123.456, 1234.5678, 9999.9995, 99999.999, -9999.999, 1e-10, &
        -1e-10, 3.14159265, 1e30]
  do k = 1, 12
    call r4('(F8.3)', xs(k))
  end do
  call r4('(F8.3)', -0.0)
  call r4('(F8.3)', 0.0005)
  call r4('(F8.3)', -999.9996)
  call r4('(F5.0)', 0.0)
  call r4('(F5.0)', 0.4)
  call r4('(F5.0)', -0.4)
  call r4('(F5.0)', 99999.0)
  call r4('(F5.0)', 9999.0)
  call r4('(F5.0)', -9999.0)
  call r4('(F5.0)', -999.0)
  call r4('(F5.0)', 12345.6)
  call r4('(F5.0)', 1234.6)
  call r4('(F2.0)', 0.4)
  call r4('(F1.0)', 0.4)
  call r4('(F2.0)', -0.4)
  call r4('(F3.0)', -0.4)
  call r4('(F4.2)', 0.5)
  call r4('(F3.2)', 0.5)
  call r4('(F4.2)', -0.5)
  call r4('(F3.2)', -0.5)
  call r4('(F5.3)', 0.1234)
  call r4('(F5.3)', 1.9995)
  call r4('(F5.3)', 9.9996)
  call r4('(F6.3)', 9.9996)
  call r4('(F5.1)', 2.45)
  call r4('(F5.1)', 123.45)
  call r4('(F5.1)', 999.96)
  call r4('(F10.2)', 1234567.0)
  call r4('(F10.2)', 12345678.9)
  call r4('(F10.2)', -0.004)
  call r4('(F10.2)', 1e7)
  call r4('(F10.2)', -1e7)
  call r4('(F10.5)', 0.333333)
  call r4('(F10.5)', -1234.56789)
  call r4('(F10.7)', 0.1)
  call r4('(F10.7)', -0.1)
  call r4('(F10.7)', 12.3456789)
  call r4('(F10.7)', 123.4)
  call r4('(F12.7)', 3.1415927)
  call r4('(F12.7)', -0.0000001)
  call r4('(F12.7)', 1.0e-8)
  call r4('(F12.7)', 123.456789)
  call r4('(F12.7)', 1234.5)
  call r4('(F12.7)', 12345.0)
  call r4('(F12.3)', 500000.25)
  call r4('(F12.3)', -6543210.5)
  call r4('(F12.5)', 5432.1)
  call r4('(F15.5)', 250.0)
  call r4('(F8.1)', 1234.56)
  call r4('(F8.0)', 1234.5)
  call r4('(F10.3)', 0.001)
  call r8('(F12.7)', 0.1d0)
  call r8('(F25.3)', 1d20)
  call r8('(F30.25)', 0.1d0)
  call r4('(F30.25)', 0.1)
  call r4('(F40.1)', 1e30)

  ! ---- exact binary ties: half to even
  call r4('(F8.2)', 0.125)
  call r4('(F8.2)', 0.375)
  call r4('(F8.2)', 0.625)
  call r4('(F8.2)', -0.125)
  call r4('(F8.2)', 2.675)
  call r4('(F3.0)', 0.5)
  call r4('(F3.0)', 1.5)
  call r4('(F4.0)', 2.5)
  call r4('(F4.0)', 3.5)
  call r4('(F4.0)', -2.5)
  call r4('(F5.1)', 0.25)
  call r4('(F5.1)', 0.75)
  call r4('(F6.3)', 1.0625)
  call r4('(E9.2)', 0.125)
  call r4('(E9.2)', 0.375)
  call r4('(G10.1)', 0.25)
  call r4('(G10.1)', 8.5)
  call r4('(G10.1)', 9.5)

  ! ---- negative values that round to zero keep their sign
  call r4('(F8.2)', -0.001)
  call r4('(F8.2)', -0.0)
  call r4('(F5.0)', -0.2)
  call r4('(F4.2)', -0.001)
  call r4('(E10.3)', -0.0)
  call r4('(G15.7E2)', -0.0)

  ! ---- E editing
  call r4('(E12.7)', 1.5)
  call r4('(E12.7)', 0.1)
  call r4('(E12.7)', 123456.7)
  call r4('(E12.7)', -1.5)
  call r4('(E12.7)', 0.0)
  call r4('(E12.7)', 1e-30)
  call r4('(E12.7)', 3.4e38)
  call r4('(E13.7)', -1.5)
  call r4('(E14.7)', -1.5)
  call r4('(E10.3)', 1.5)
  call r4('(E10.3)', 0.0)
  call r4('(E10.3)', 1e30)
  call r4('(E10.3)', 1.2345e-5)
  call r4('(E10.3)', 9.9996)
  call r4('(E10.3)', -12345.0)
  call r4('(E10.3)', -99996.0)
  call r4('(E10.3)', 1e-40)
  call r4('(E9.3)', 1.5)
  call r4('(E9.3)', -1.5)
  call r4('(E8.3)', 1.5)
  call r8('(E10.3)', 1d100)
  call r8('(E10.3)', 1d-100)
  call r8('(E10.3)', 1d-101)
  call r8('(E12.3)', 1d200)
  call r8('(E12.3E3)', 1d200)
  call r4('(E12.3E1)', 1e2)
  call r4('(E12.3E1)', 1e20)
  call r4('(E12.3E3)', 1e20)
  call r4('(E15.7E3)', 3.4e38)
  call r4('(E15.7E2)', 6.02e23)

  ! ---- G editing across magnitudes and near the switches between fixed and exponent form
  do k = -40, 10
    call r4('(G15.7E2)', real(1.2345678d0*10d0**k, 4))
  end do
  do k = -3, 8
    call r4('(G15.7E2)', 10.0**k)
    call r4('(G15.7E2)', -10.0**k)
  end do
  call r4('(G15.7E2)', 0.0)
  call r4('(G15.7E2)', 0.1)
  call r4('(G15.7E2)', 0.0999999)
  call r4('(G15.7E2)', 0.09999999)
  call r4('(G15.7E2)', 0.099999994)
  call r4('(G15.7E2)', -0.099999994)
  call r4('(G15.7E2)', 0.95)
  call r4('(G15.7E2)', 0.99999994)
  call r4('(G15.7E2)', 9.999999)
  call r4('(G15.7E2)', 9.9999997)
  call r4('(G15.7E2)', 123456.7)
  call r4('(G15.7E2)', 999999.94)
  call r4('(G15.7E2)', 1234567.0)
  call r4('(G15.7E2)', 9999999.0)
  call r4('(G15.7E2)', 10000000.0)
  call r4('(G15.7E2)', 12345678.0)
  call r4('(G15.7E2)', -123.456)
  call r4('(G15.7E2)', 0.5)
  call r4('(G15.7E2)', 1e10)
  call r4('(G15.7E2)', -1e10)
  call r4('(G15.7E2)', 1e-40)
  call r4('(G15.7E2)', 3.4e38)
  call r4('(G15.7E2)', 1.17549435e-38)
  call r8('(G15.7E2)', 9999999.5d0)
  call r8('(G15.7E2)', 9999998.5d0)
  call r8('(G15.7E2)', 0.09999999d0)
  call r8('(G15.7E2)', 0.0999999949d0)
  call r8('(G15.7E2)', 0.0999999951d0)
  call r8('(G15.7E2)', 0.99999995d0)
  call r8('(G15.7E2)', 1d100)
  call r8('(G15.7E2)', 1d-100)
  call r4('(G15.7E3)', 3.4e38)
  call r4('(G12.4)', 0.0)
  call r4('(G12.4)', 1.5)
  call r4('(G12.4)', 12345.0)
  call r4('(G12.4)', 1234.0)
  call r4('(G12.4)', 1e-5)
  call r4('(G12.4)', -0.5)
  call r8('(G12.4)', 9999.5d0)
  call r8('(G12.4)', 0.09995d0)
  call r8('(G12.4)', -0.09995d0)
  call r8('(G12.4)', 1d100)
  call r4('(G10.3)', 99.95)
  call r4('(G10.3)', 999.5)
  call r4('(G11.7)', 0.0)
  call r4('(G10.7)', 0.0)
  call r4('(G8.4)', -1.0)
  call r4('(G9.4)', -1.0)
  call r4('(G5.1)', 1.0)
  call r4('(G6.1)', 10.0)
  call r4('(G6.1)', 0.0)

  ! ---- NaN and Infinity in several widths
  special_fmts = [character(len=12) :: '(F1.0)', '(F2.1)', '(F3.1)', '(F4.1)', '(F5.1)', &
                  '(F8.3)', '(F9.3)', '(F10.3)', '(E10.3)']
  call r4_in(special_fmts, nan4)
  call r4_in(special_fmts, inf4)
  call r4_in(special_fmts, -inf4)
  call r4('(G15.7E2)', nan4)
  call r4('(G15.7E2)', inf4)
  call r4('(G15.7E2)', -inf4)
  call r4('(G4.1)', -inf4)
  call r4('(E12.7)', -nan4)
  call r8('(F8.3)', nan8)
  call r8('(F8.3)', -inf8)

  ! ---- texts
  call a('(A5)', 'ab')
  call a('(A5)', 'abcde')
  call a('(A5)', 'abcdefg')
  call a('(A)', 'ab  ')
  call a('(A1)', 'yes')
  call a('(A10)', '')
  call a('(A40)', ':AttributeName 1 Flz')
  call a("('[',A3,']')", 'x')

  ! ---- records: reversion, '/', positions, literals before a missing value
  ns = [(k, k=1, 12)]
  call i4s('(I3)', ns(1:3))
  call i4s('(1X,3I4)', ns(1:7))
  call i4s('(3I4)', ns(1:6))
  call i4s("('x',2(I2,'y'),'z',3(I2,'w'))", ns(1:12))
  call i4s("('x',2(I2,'y'),'z',3(I2,'w'),I2)", ns(1:12))
  call i4s("(2(2(I2,'.'),'|'))", ns(1:9))
  call i4s('(I2,3(I2,2(I2)))', ns(1:12))
  call i4s('(2(I3))', ns(1:5))
  call i4s("('a',I2,'b'/'c',I2,'d')", ns(1:3))
  call i4s('(I3,/,I3)', ns(1:2))
  call i4s('(I3,/)', ns(1:1))
  call i4s('(I3//I3)', ns(1:2))
  call i4s('(I3,TR4,I2)', ns(1:2))
  call i4s('(I3,5X)', ns(1:1))
  call i4s('(I3,2X,I3)', ns(1:2))
  call i4s('(TR2,I3)', ns(1:2))
  call i4s('(I3,TL2,I2)', [123, 45])
  call i4s('(I3,T8,I2)', ns(1:2))
  call i4s("(I3,:,' after')", ns(1:1))
  call i4s("(I3,' after')", ns(1:1))
  call r4s("(999(' ',F5.0))", [1.0, 2.0, 3.0])
  call r4s("(999(' ',F8.3))", [1.5, -2.25, 1e6])
  call r4s("(9999(TR1,F8.2))", [0.125, 1234.5, -7.0])
  call r4s("(999(' ',E12.7))", [1.5, 0.0])
  call r4s("(2(' ',F5.1),'|')", [1.0, 2.0, 3.0, 4.0, 5.0])

  call begin("(999(' ',F8.3))", 'r4', '1001*'//r4text(0.25))
  write (*, "(999(' ',F8.3))") [(0.25, k=1, 1001)]
  call done()

  call begin("(A5,2(I3))", 'mixed', "a:'ab' i4:1 i4:2 i4:3 i4:4 i4:5 i4:6 i4:7")
  write (*, "(A5,2(I3))") 'ab', ns(1:7)
  call done()

  call begin("(A23,3I8)", 'mixed', "a:'no_outlets' i4:2 i4:17 i4:254")
  write (*, "(A23,3I8)") 'no_outlets', 2, 17, 254
  call done()

  call begin("(A30,F12.3)", 'mixed', "a:'outlet_no' r4:"//r4text(12.5))
  write (*, "(A30,F12.3)") 'outlet_no', 12.5
  call done()

  call begin("(':xCount             ',I12)", 'i4', '47')
  write (*, "(':xCount             ',I12)") 47
  call done()

  call begin("(A1,A79)", 'a', "'#' 'comment'")
  write (*, "(A1,A79)") '#', 'comment'
  call done()

  call begin("(I3,T10,I2,T2,A1)", 'mixed', "i4:123 i4:45 a:'x'")
  write (*, "(I3,T10,I2,T2,A1)") 123, 45, 'x'
  call done()

  call begin("('   :endHeader')", 'none', '')
  write (*, "('   :endHeader')")
  call done()

  call begin("(I5)", 'none', '')
  write (*, "(I5)")
  call done()

  call begin("('lit',I5)", 'none', '')
  write (*, "('lit',I5)")
  call done()

  call begin("('it''s',A2)", 'a', "'ok'")
  write (*, "('it''s',A2)") 'ok'
  call done()
end program
